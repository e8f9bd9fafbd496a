/*
 * Looks, before a print run, for the first label whose barcode text its symbology cannot encode.
 * Barcodes are gathered from the label area, and from the header and footer when the label
 * definition has them. Barcodes whose text does not vary are checked once as label 1; varying ones
 * are checked for every label in turn. Progress goes to the caller's step, which can end the
 * search.
 */
#include "document/project/barcodecheck.h"

#include "content/objects/collection.h"
#include "content/objects/graphbarcode.h"
#include "document/label/label.h"
#include "document/template/template.h"

#include <vector>

namespace {

// Depth-first through nested groups, keeping the collection's order.
void collectBarcodes(const CGraphCollection& objects, std::vector<const CGraphBarcode*>& out)
{
    for (const auto& o : objects.Objects()) {
        if (const auto* group = dynamic_cast<const CGraphCollection*>(o.get()))
            collectBarcodes(*group, out);
        else if (const auto* barcode = dynamic_cast<const CGraphBarcode*>(o.get()))
            out.push_back(barcode);
    }
}

// Whether the object's text changes from label to label.
bool perLabel(const CGraphBarcode& barcode)
{
    const int kind = barcode.GetSourceKind();
    // Only table and counter texts are taken as changing between labels.
    return kind == kTextKindTable || kind == kTextKindCounter;
}

} // namespace

std::optional<UnencodableBarcode> FindUnencodableBarcode(const CTemplate& tpl, const DrawContext& base, int labels,
                                                         const BarcodeCheckStep& step)
{
    const CLabel* label = tpl.GetLabel();
    std::vector<const CGraphBarcode*> barcodes;
    for (int area = 0; area < 3; ++area) {
        // Area 0 is always checked; area 1 only with a header and area 2 only with a footer.
        // Without a label only area 0 is checked.
        const bool printed = area == 0 || (label && (area == 1 ? label->HasHeader() : label->HasFooter()));
        if (const CGraphCollection* objects = tpl.GetArea(area); objects && printed)
            collectBarcodes(*objects, barcodes);
    }
    DrawContext context = base;
    // Texts are made as in printing, without placeholders, so the checked text is the printed one.
    context.placeholder = false;
    context.flags = kDrawPrinting;
    std::vector<const CGraphBarcode*> varying;
    for (const CGraphBarcode* barcode : barcodes) {
        if (perLabel(*barcode)) {
            varying.push_back(barcode);
            continue;
        }
        context.labelNumber = 1;
        std::string text = barcode->SymbolText(context);
        if (!barcode->Symbology().CanEncode(text))
            return UnencodableBarcode{1, std::move(text)};
    }
    // With nothing varying, step is never called.
    if (varying.empty())
        return std::nullopt;
    const int64_t perRow = int64_t(varying.size());
    // A labels value of 0 or less checks nothing and finds nothing.
    for (int row = 1; row <= labels; ++row) {
        // Example: 3 labels and 2 varying barcodes call step(0, 6), step(2, 6) and step(4, 6). A
        // false answer gives the same empty result as a clean run.
        if (step && !step((row - 1) * perRow, int64_t(labels) * perRow))
            return std::nullopt;
        context.labelNumber = row;
        for (const CGraphBarcode* barcode : varying) {
            std::string text = barcode->SymbolText(context);
            if (!barcode->Symbology().CanEncode(text))
                return UnencodableBarcode{row, std::move(text)};
        }
    }
    return std::nullopt;
}
