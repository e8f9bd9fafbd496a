/*
 * Reads pictures the user picks and keeps them in image objects of three nested record forms.
 * ReadPickedImageFile makes a holder fitted to the file and reads it, showing progress for large
 * pictures. It explains any failure in a message and returns the storable name with the holder,
 * which EditContent then adopts. CGraphImage draws its own holder in its box. CGraphImageExt can
 * instead take each label's picture from a table column, through a per-object cache of a row
 * holder, its name and its file state. CGraphImageExtExt adds a stored column number. Each form's
 * Load and Save first handle the form it derives from, so each record extends the one before it.
 */
#include "content/images/graphimage.h"

#include "content/tables/datatable.h"
#include "platform/codepage.h"
#include "platform/dib.h"
#include "platform/modeltext.h"
#include "platform/muldiv.h"
#include "platform/paths.h"
#include "platform/picturefileproblem.h"
#include "platform/uiservices.h"

#include <QFileInfo>

#include <cstdio>
#include <new>

namespace {

// Used in table placeholders and in the third form's column text.
constexpr const char* kImageWord = "Image";
// These bytes are skipped on load and written as zeros, so the record keeps its size.
constexpr size_t kReservedBaseBytes = 13; // three int32 and one byte
constexpr size_t kReservedExtBytes = 24;  // 1 + 1 + 2 + 2 + 2 + 4 x 4

// The name of a picked file as the record stores it: the whole path, else
// the file's own name, else nothing; `whole` says whether it is the path.
std::string storedNameFor(const QString& path, bool& whole)
{
    // A name is storable only when every character converts to the ANSI code page and the bytes
    // number strictly fewer than kStoredNameSize.
    const auto storable = [](const QString& name) {
        return modeltext::CanEncode(name, codepage::kAnsi) &&
               codepage::FromUnicode(name, codepage::kAnsi).size() < CGraphImage::kStoredNameSize;
    };
    whole = storable(path);
    if (whole)
        return codepage::FromUnicode(path, codepage::kAnsi);
    // If the whole path cannot be stored, the file's own name is tried. An empty result leaves
    // only the picture held in the project.
    const QString own = QFileInfo(path).fileName();
    return storable(own) ? codepage::FromUnicode(own, codepage::kAnsi) : std::string();
}

} // namespace

std::optional<PickedImageFile> ReadPickedImageFile(const QString& path)
{
    // Messages name the picture where they can spell its name.
    const QString ownName = QFileInfo(path).fileName();
    const std::string which = modeltext::CanEncode(ownName, codepage::kAnsi)
                                  ? "picture " + codepage::FromUnicode(ownName, codepage::kAnsi)
                                  : std::string("picture you picked");
    const std::string shown = "The " + which;
    // The holder kind follows the file. Only bitmap and metafile holders are read below; any other
    // kind is refused with the list of supported types.
    std::unique_ptr<CImageBase> picture = CreateImageHolderForFile(codepage::FromUnicode(path, codepage::kAnsi));
    std::string problem;
    std::optional<CProgress> progress;
    // A progress window opens only when the file header reports at least
    // kPickedPictureProgressPixels pixels. The product is taken in 64 bits so that large
    // dimensions do not overflow int.
    if (dib::FileInfo info;
        dib::ReadFileInfo(path, info) && int64_t(info.width) * info.height >= kPickedPictureProgressPixels)
        progress.emplace("Reading the " + which + "...", false);
    try {
        if (auto* bitmap = dynamic_cast<CImageBitmapNew*>(picture.get())) {
            dib::LoadedPicture loaded;
            // On failure the file is examined again, so the message can say why it could not be
            // read.
            if (dib::LoadPictureFile(path, {}, loaded))
                bitmap->SetPacked(std::move(loaded.packed));
            else
                problem = dib::ProblemText(dib::ExplainPictureFile(path));
        } else if (auto* metafile = dynamic_cast<CImageMetafile*>(picture.get())) {
            if (!metafile->LoadPath(path))
                problem = dib::ProblemText(dib::ExplainMetafile(path, CImageMetafile::kMaxFileBytes));
        } else {
            problem = "Pictures are JPEG, BMP, PNG or WMF files (.jpg, .jpeg, .bmp, .png, .wmf).";
        }
    } catch (const std::bad_alloc&) {
        picture.reset();
        problem = "There is not enough memory to read it.";
    }
    progress.reset();
    if (!problem.empty()) {
        ShowUserMessage(shown + " cannot be used. " + problem, {}, MessageIcon::Warning);
        return std::nullopt;
    }
    bool whole = false;
    PickedImageFile picked{storedNameFor(path, whole), std::move(picture)};
    // The picture is still accepted when only its link cannot be kept. The reason given is the
    // length when the path converts to ANSI, and its characters otherwise.
    if (!whole) {
        // The longest storable path is one byte under the field size, matching the strict test in
        // storedNameFor.
        const std::string longest = std::to_string(CGraphImage::kStoredNameSize - 1);
        const std::string why = modeltext::CanEncode(path, codepage::kAnsi)
                                    ? "its path is longer than the " + longest + " characters a project stores."
                                    : std::string("its path holds letters that a project cannot store.");
        ShowUserMessage(shown + " is kept in the project, but the link to its file cannot be kept: " + why +
                            " The label shows the picture kept in the project.",
                        {}, MessageIcon::Information);
    }
    return picked;
}

// --- first form ------------------------------------------------------------------

CGraphImage::CGraphImage()
{
    // Load and InitFromClipboard also set the pen width to zero.
    m_penWidth = 0;
}

// The copy gets its own holder through Clone, because m_holder owns its picture.
CGraphImage::CGraphImage(const CGraphImage& other)
    : CGraph2Dim(other), m_holder(other.m_holder ? other.m_holder->Clone() : nullptr),
      m_fileName(other.m_fileName)
{
}

CGraphImage::~CGraphImage() = default;

std::unique_ptr<CGraphObject> CGraphImage::Clone() const
{
    return std::make_unique<CGraphImage>(*this);
}

bool CGraphImage::CopyToClipboard()
{
    return m_holder && m_holder->CopyToClipboard();
}

void CGraphImage::TakeFile(std::string_view path)
{
    // The path is cut to kMaxPathBytes before a holder is made for it; SetImageFile has already
    // refused names too long for the stored field.
    m_fileName.assign(path.substr(0, kMaxPathBytes));
    m_holder = CreateImageHolderForFile(m_fileName);
}

bool CGraphImage::SetImageFile(const std::string& path)
{
    // The stored name field holds 127 bytes; a longer name would come back
    // cut and the picture could not be found again.
    if (path.size() >= kStoredNameSize)
        return false;
    TakeFile(path);
    return true;
}

bool CGraphImage::SetImagePicture(const std::string& storedName, const CImageBase& picture)
{
    // Unlike SetImageFile, a name that is too long is cut to fit instead of refused, and the
    // picture is cloned so the caller keeps its own.
    m_fileName = storedName.substr(0, kStoredNameSize - 1);
    m_holder = picture.Clone();
    return true;
}

bool CGraphImage::EditContent()
{
    FileDialogRequest request;
    request.filter = kFileFilter;
    request.defaultExtension = kDefaultExtension;
    request.folder = paths::GetClipartFolder();
    // If the user cancels, or the file cannot be read (ReadPickedImageFile has already said why),
    // the object is left unchanged and false is returned.
    const std::optional<QString> chosen = Ui().AskOpenFileName(request);
    if (!chosen)
        return false;
    std::optional<PickedImageFile> picked = ReadPickedImageFile(*chosen);
    if (!picked)
        return false;
    m_fileName = std::move(picked->storedName);
    m_holder = std::move(picked->picture);
    return true;
}

bool CGraphImage::ResetToNaturalSize()
{
    return m_holder && m_holder->ApplyNaturalSize(*this);
}

int CGraphImage::GetAspectPercent() const
{
    return m_holder ? m_holder->GetAspectPercent() : CGraph2Dim::GetAspectPercent();
}

void CGraphImage::Rotate90(int32_t cx, int32_t cy, int direction)
{
    // Only quarter turns either way are accepted. An object without a holder turns its box alone.
    if (direction != 1 && direction != -1)
        return;
    if (m_holder && !m_holder->CanRotate())
        return;
    // A picture the holder refuses to turn keeps its box as it is.
    if (m_holder && !m_holder->Rotate(direction))
        return;
    CGraph2Dim::Rotate90(cx, cy, direction);
}

bool CGraphImage::Load(RecordReader& reader)
{
    // The record is the box, the reserved bytes, the fixed name field, then a 16-bit holder tag
    // followed by the holder's data; Save writes the same order.
    m_x = reader.i32();
    m_y = reader.i32();
    m_width = reader.i32();
    m_height = reader.i32();
    reader.skip(kReservedBaseBytes);
    m_fileName = reader.fixedString(kStoredNameSize);
    // Selection is not stored, so a loaded object is never selected.
    m_selected = false;
    // The old holder is dropped first, so a failed load leaves none. Tag 0 is what Save writes
    // when there is no holder.
    m_holder.reset();
    const int16_t tag = reader.i16();
    if (!reader.ok())
        return false;
    if (tag != 0) {
        m_holder = CreateImageHolderForTag(tag);
        if (!m_holder) {
            // What follows cannot be interpreted.
            reader.setDamaged();
            return false;
        }
        // Any read error in the holder's data shows in the final reader.ok().
        m_holder->Load(reader);
    }
    m_penWidth = 0;
    return reader.ok();
}

void CGraphImage::Save(RecordWriter& writer) const
{
    writer.i32(m_x);
    writer.i32(m_y);
    writer.i32(m_width);
    writer.i32(m_height);
    for (size_t i = 0; i < kReservedBaseBytes; ++i)
        writer.u8(0);
    writer.fixedString(m_fileName, kStoredNameSize);
    // Without a holder a 0 tag is written, which Load reads as no picture.
    if (m_holder)
        m_holder->SaveTagged(writer);
    else
        writer.i16(0);
}

void CGraphImage::DrawFrame(CDC& dc, const RECT& box)
{
    DrawBoxOutline(dc, box);
}

bool CGraphImage::Draw(const DrawArgs& args) const
{
    // With no device context there is nothing to draw, and that still counts as success.
    if (!args.dc)
        return true;
    CDC& dc = *args.dc;
    const RECT box = CalcDeviceRect(dc, args.zoom, args.offsetX, args.offsetY);
    // An object without a picture draws only its frame, when a frame is asked for.
    if (m_holder)
        m_holder->Draw(dc, m_fileName, box, ImageSourceWindow{}, kImageCentre);
    if (args.frame)
        DrawFrame(dc, box);
    return true;
}

// --- second form -------------------------------------------------------------------

std::unique_ptr<CGraphObject> CGraphImageExt::Clone() const
{
    return std::make_unique<CGraphImageExt>(*this);
}

bool CGraphImageExt::SetImageFile(const std::string& path)
{
    // Both a file and a picture are accepted only while the object is file-sourced; a
    // table-sourced object refuses them and keeps its name.
    return m_sourceMode == kSourceFile && CGraphImage::SetImageFile(path);
}

bool CGraphImageExt::SetImagePicture(const std::string& storedName, const CImageBase& picture)
{
    return m_sourceMode == kSourceFile && CGraphImage::SetImagePicture(storedName, picture);
}

int CGraphImageExt::GetSourceType() const
{
    // The stored mode maps to 1 for a file and 0 for a table. A mode read from a record that is
    // neither gives -1.
    switch (m_sourceMode) {
    case kSourceFile: return 1;
    case kSourceTable: return 0;
    default: return -1;
    }
}

void CGraphImageExt::SetSourceType(int v)
{
    // Values other than 0 and 1 leave the mode unchanged.
    if (v == 0)
        m_sourceMode = kSourceTable;
    else if (v == 1)
        m_sourceMode = kSourceFile;
}

void CGraphImageExt::SetImageSourceMode(int v)
{
    // Takes the mode constants themselves; any other value is ignored.
    if (v == kSourceFile || v == kSourceTable)
        m_sourceMode = int16_t(v);
}

std::string CGraphImageExt::GetImagePathForRow(const DrawContext& context) const
{
    // The result is empty when there is no table, no column, or fewer than k + 1 flagged columns.
    // For example, with flags at positions 1, 4 and 6 and k = 1, index becomes 4.
    const CDataTableBase* table = context.table;
    if (!table)
        return {};
    const int k = GetColumnNumber();
    if (k < 0)
        return {};
    // The k-th image column among the table's column flags.
    int index = -1;
    for (int position = 0, seen = 0; position < CDataTableBase::kMaxColumns; ++position) {
        if (table->GetColumnFlag(position) == 0)
            continue;
        if (seen == k) {
            index = position;
            break;
        }
        ++seen;
    }
    if (index < 0)
        return {};
    // A flag beyond the table's columns names no cell.
    const int column = context.TableColumn(index);
    if (column < 0 || column >= CDataTableBase::kColumnCount)
        return {};
    // The cell is read by flag position; the mapped column only serves the range check above.
    return context.CellText(index);
}

bool CGraphImageExt::Draw(const DrawArgs& args) const
{
    if (!args.dc)
        return true;
    CDC& dc = *args.dc;
    // The resolution and box are computed once from the zoom and used by both the placeholder text
    // and the picture.
    const Resolution res = ComputeResolution(dc, args.zoom);
    const RECT box = DeviceBox(res, args.offsetX, args.offsetY);
    CImageBase* holder = m_holder.get();
    // holder and file start as the object's own and are replaced only for a table-sourced row.
    std::string file = m_fileName;
    if (m_sourceMode == kSourceTable) {
        if (args.placeholder) {
            CDCStateScope state(dc);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextAlign(TA_CENTER);
            LOGFONTA font;
            // A 12-point height at the device's vertical resolution; for example, 12 * 300 / 72 =
            // 50 pixels at 300 dpi.
            font.lfHeight = MulDiv(12, res.y, 72);
            font.lfWeight = FW_NORMAL;
            font.lfCharSet = DEFAULT_CHARSET;
            ::SetFaceName(font, "Arial");
            dc.SelectFont(font);
            char text[64];
            // Numbers are shown one-based, so column index 1 and label index 4 read as "[Image
            // 2:5]".
            if (args.flags & kDrawLabelNumbers)
                std::snprintf(text, sizeof text, "[%s %d:%d]", kImageWord, GetColumnNumber() + 1,
                              args.labelNumber + 1);
            else
                std::snprintf(text, sizeof text, "[%s %d]", kImageWord, GetColumnNumber() + 1);
            const RECT& b = box;
            // The text is anchored at the middle of the box's top edge and clipped to the box.
            dc.ExtTextOut(b.left + (b.right - b.left) / 2, b.top, ETO_CLIPPED, &b, text);
        } else {
            // The row's picture is drawn from a cache of its own; the
            // object's picture and file name stay as they are.
            // A file changed on disk since its picture was read is read
            // again: the state is looked at before the holder reads it.
            file = GetImagePathForRow(args).substr(0, kMaxPathBytes);
            // An empty cell clears the row cache, so the next row's picture is made anew.
            if (file.empty()) {
                m_rowFile.clear();
                m_rowFileState.reset();
                m_rowHolder.reset();
            } else {
                std::optional<files::FileState> state = files::StatRegularFile(paths::ResolveStoredPath(file));
                // The row holder is rebuilt when there is none, when the name differs ignoring
                // case, or when the file state changed; otherwise the holder already read is drawn
                // again.
                if (!m_rowHolder || !codepage::EqualsNoCase(file, m_rowFile) || state != m_rowFileState) {
                    m_rowFile = file;
                    m_rowFileState = std::move(state);
                    m_rowHolder = CreateImageHolderForFile(file);
                    // Reduced decoding is set only on row holders; the object's own holder is left
                    // unchanged.
                    if (m_rowHolder)
                        m_rowHolder->SetReducedDecoding(true);
                }
            }
            holder = m_rowHolder.get();
        }
    }
    // A table-sourced object draws no picture for a placeholder or a negative label number, though
    // its frame is still drawn.
    const bool tableWithoutRow = m_sourceMode == kSourceTable && (args.labelNumber < 0 || args.placeholder);
    if (!tableWithoutRow && holder)
        holder->Draw(dc, file, box, m_window, HolderFlags());
    if (args.frame)
        DrawFrame(dc, box);
    return true;
}

bool CGraphImageExt::Load(RecordReader& reader)
{
    if (!CGraphImage::Load(reader))
        return false;
    // After the first form's record come the mode, two flag bytes, the source window as left,
    // bottom, right, top, then reserved bytes; Save mirrors this order.
    m_sourceMode = reader.i16();
    // Any nonzero byte reads as true.
    m_stretch = reader.u8() != 0;
    m_centered = reader.u8() != 0;
    m_window.left = reader.i32();
    m_window.bottom = reader.i32();
    m_window.right = reader.i32();
    m_window.top = reader.i32();
    reader.skip(kReservedExtBytes);
    return reader.ok();
}

void CGraphImageExt::Save(RecordWriter& writer) const
{
    CGraphImage::Save(writer);
    writer.i16(m_sourceMode);
    writer.u8(m_stretch ? 1 : 0);
    writer.u8(m_centered ? 1 : 0);
    writer.i32(m_window.left);
    writer.i32(m_window.bottom);
    writer.i32(m_window.right);
    writer.i32(m_window.top);
    for (size_t i = 0; i < kReservedExtBytes; ++i)
        writer.u8(0);
}

// --- third form ----------------------------------------------------------------------

std::unique_ptr<CGraphObject> CGraphImageExtExt::Clone() const
{
    return std::make_unique<CGraphImageExtExt>(*this);
}

bool CGraphImageExtExt::Load(RecordReader& reader)
{
    if (!CGraphImageExt::Load(reader))
        return false;
    // The third form adds only this 16-bit column after the second form's record.
    m_column = reader.i16();
    return reader.ok();
}

void CGraphImageExtExt::Save(RecordWriter& writer) const
{
    CGraphImageExt::Save(writer);
    writer.i16(m_column);
}

bool CGraphImageExtExt::GetSourceColumnText(std::string& out) const
{
    // A file-sourced object has no column text. A table-sourced one without a column returns true
    // and leaves out unchanged.
    if (m_sourceMode == kSourceFile)
        return false;
    if (m_column < 0)
        return true;
    // A column of 0 gives "Image 1".
    out = std::string(kImageWord) + ' ' + std::to_string(m_column + 1);
    return true;
}

bool CGraphImageExtExt::SetSourceColumnTextChecked(const std::string& text)
{
    char word[256];
    int n = 0;
    const std::string bounded = text.substr(0, 255);
    // Accepts a word followed by a number, as GetSourceColumnText writes it, or a bare number. The
    // %255s width keeps word within its 256 bytes.
    if (std::sscanf(bounded.c_str(), "%255s %d", word, &n) != 2 && std::sscanf(bounded.c_str(), "%d", &n) != 1)
        return false;
    // Only 1 to 4 change the column. Any other parsed number, as in "Image 7", still returns true
    // and keeps the column.
    if (n >= 1 && n <= 4)
        m_column = int16_t(n - 1);
    return true;
}

void CGraphImageExtExt::InitFromClipboard(int format, std::string_view block)
{
    // A pasted picture starts in a 10000 by 10000 box at the origin, with no file name.
    m_width = 10000;
    m_height = 10000;
    m_x = 0;
    m_y = 0;
    m_fileName.clear();
    m_holder.reset();
    // Only the metafile-picture and DIB formats get a holder; any other format leaves the object
    // without a picture.
    if (format == kClipboardMetafilePict)
        m_holder = std::make_unique<CImageMetafile>();
    else if (format == kClipboardDib)
        m_holder = std::make_unique<CImageBitmapNew>();
    if (m_holder)
        m_holder->FromGlobalMemory(*this, block);
    m_penWidth = 0;
    m_stretch = false;
    m_centered = false;
    m_window = ImageSourceWindow{};
    // The flags, the window and the source are reset, so a pasted picture is always file-sourced.
    m_sourceMode = kSourceFile;
}
