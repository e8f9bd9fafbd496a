// Template edit operations on image objects: choosing the picture file and
// going back to the picture's natural size.
#include "content/images/graphimage.h"
#include "document/project/projectdoc.h"
#include "document/project/templateedit.h"
#include "platform/uiservices.h"

#include <QStandardPaths>

using namespace templateedit;

void CVorteplanSoftLabelDoc::ImportImage(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (!c || !c->HasImageSelected())
        return;
    FileDialogRequest request;
    request.filter = CGraphImage::kFileFilter;
    request.defaultExtension = CGraphImage::kDefaultExtension;
    request.folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const std::optional<QString> chosen = Ui().AskOpenFileName(request);
    if (!chosen)
        return;
    // The picture is read once, from the file picked, and every selected
    // image takes a copy of it.
    const std::optional<PickedImageFile> picked = ReadPickedImageFile(*chosen);
    if (!picked)
        return;
    Commit(*this, area, [&] { c->SetImagePicture(picked->storedName, *picked->picture); });
}

void CVorteplanSoftLabelDoc::ResetImageSize(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (c && c->HasImageSelected())
        Commit(*this, area, [&] { c->ResetSelectedToNaturalSize(); });
}

bool CVorteplanSoftLabelDoc::CanImportImage(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    return c && c->HasImageSelected();
}

bool CVorteplanSoftLabelDoc::CanResetImage(int area) const
{
    return CanImportImage(area);
}
