/*
 * The Qt side of the program's user-interface services: message boxes, file dialogs, progress
 * windows, the wait cursor, the clipboard, dragging text, opening files and mail through the
 * desktop, and system colours and metrics. Byte strings from the program pass through
 * codepage::ToUnicode before reaching Qt, and dialogs open over the window CProgressWindow::Anchor
 * picks. Progress calls and wait cursors nest: one progress window serves a stack of texts, and a
 * counter tracks the wait cursors, and the destructor unwinds both. The clipboard's format list is
 * cached, refreshed on each clipboard change, and offers the objects format only while the
 * clipboard holds the marker this object put there.
 */
#include "shell/qtuiservices.h"

#include "platform/codepage.h"
#include "resources/version.h"
#include "shell/filedialogfilter.h"
#include "shell/filedialogfolders.h"
#include "shell/mimereader.h"
#include "shell/progresswindow.h"
#include "shell/views/edittext4qrcodedlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPalette>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

QString toQt(const std::string& cp1252)
{
    return codepage::ToUnicode(cp1252);
}

QMessageBox::StandardButton toButton(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    }
    // Any value outside the listed answers maps to Ok.
    return QMessageBox::Ok;
}

QMessageBox::Icon toIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    // Any value outside the listed icons maps to no icon.
    return QMessageBox::NoIcon;
}

COLORREF fromQColor(const QColor& c)
{
    // Only red, green and blue are packed; the colour's alpha is dropped.
    return RGB(c.red(), c.green(), c.blue());
}

void prepareDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
    // Filters show their names without their patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = CFileDialogFilter::NameFilters(request.filter);
    // With no filters, the dialog keeps its own default filter.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // The start folder comes from CFileDialogFolders, which the callers feed through Remember
    // after an accepted choice.
    dialog.setDirectory(CFileDialogFolders::StartFolder(request));
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialName);
    if (!request.title.empty())
        dialog.setWindowTitle(toQt(request.title));
}

// exec blocks in a local event loop; a cancelled dialog or one with nothing selected gives
// nullopt, otherwise the first selected file.
std::optional<QString> chosenFile(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.front();
}

} // namespace

CQtUiServices::CQtUiServices(QObject* parent) : QObject(parent)
{
    // dataChanged keeps the cached format list in step with the clipboard, and the immediate
    // refresh fills it before any change; without a clipboard the list stays empty.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, &CQtUiServices::refreshFormats);
        refreshFormats();
    }
}

CQtUiServices::~CQtUiServices()
{
    // The progress window closes first; then every wait cursor still set is restored, e.g. two
    // unmatched BeginWaitCursor calls lead to two restores, so the application cursor is not left
    // overridden.
    m_progress.reset();
    while (m_waitDepth > 0)
        EndWaitCursor();
}

QWidget* CQtUiServices::dialogParent()
{
    return CProgressWindow::Anchor();
}

void CQtUiServices::ShowMessage(const UserMessage& message)
{
    // An empty caption falls back to the product name.
    const QString caption = message.caption.empty() ? QLatin1String(appversion::kProductName) : toQt(message.caption);
    QMessageBox box(toIcon(message.icon), caption, toQt(message.text), QMessageBox::Ok, dialogParent());
    box.exec();
}

MessageAnswer CQtUiServices::Ask(const UserMessage& question, MessageButtons buttons, MessageAnswer defaultAnswer)
{
    QMessageBox::StandardButtons offered;
    switch (buttons) {
    case MessageButtons::Ok: offered = QMessageBox::Ok; break;
    case MessageButtons::OkCancel: offered = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MessageButtons::YesNo: offered = QMessageBox::Yes | QMessageBox::No; break;
    case MessageButtons::YesNoCancel: offered = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    const QString caption = question.caption.empty() ? QLatin1String(appversion::kProductName) : toQt(question.caption);
    QMessageBox box(toIcon(question.icon), caption, toQt(question.text), offered, dialogParent());
    // The default is set only when its button is offered: a YesNo box asked for default Ok keeps
    // Qt's own default.
    if (offered & toButton(defaultAnswer))
        box.setDefaultButton(toButton(defaultAnswer));
    // Anything other than Ok, Yes or No, closing the box included, counts as Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return MessageAnswer::Cancel;
    }
}

void CQtUiServices::Beep()
{
    QApplication::beep();
}

void CQtUiServices::BeginProgress(const std::string& text, bool cancellable)
{
    // Each Begin pushes its text; only the first creates the window, and its cancellable flag
    // holds for the whole stack. Example: Begin "Saving", then Begin "Writing pictures" gives one
    // window showing the second text; one End returns it to "Saving", the next closes it.
    m_progressTexts.push_back(text);
    if (!m_progress)
        m_progress = std::make_unique<CProgressWindow>(dialogParent(), toQt(text), cancellable);
    else
        m_progress->SetText(toQt(text));
}

bool CQtUiServices::StepProgress(int64_t done, int64_t total)
{
    // Without a window, a step always reports that the work may go on.
    return !m_progress || m_progress->Step(done, total);
}

void CQtUiServices::EndProgress()
{
    // An End without a matching Begin is ignored.
    if (m_progressTexts.empty())
        return;
    m_progressTexts.pop_back();
    if (m_progressTexts.empty())
        m_progress.reset();
    else if (m_progress)
        m_progress->SetText(toQt(m_progressTexts.back()));
}

void CQtUiServices::BeginWaitCursor()
{
    ++m_waitDepth;
    // Qt stacks override cursors, so m_waitDepth counts how many restores are owed.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQtUiServices::EndWaitCursor()
{
    // An extra End is ignored, so it never removes an override cursor set elsewhere.
    if (m_waitDepth == 0)
        return;
    --m_waitDepth;
    QGuiApplication::restoreOverrideCursor();
}

std::optional<QString> CQtUiServices::AskOpenFileName(const FileDialogRequest& request)
{
    QFileDialog dialog(dialogParent());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepareDialog(dialog, request);
    const std::optional<QString> chosen = chosenFile(dialog);
    // Only an accepted choice is remembered.
    if (chosen)
        CFileDialogFolders::Remember(request, *chosen);
    return chosen;
}

std::vector<QString> CQtUiServices::AskOpenFileNames(const FileDialogRequest& request)
{
    QFileDialog dialog(dialogParent());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    prepareDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    // The first file stands for the whole choice when remembering; all files are returned in the
    // dialog's order.
    if (!files.isEmpty())
        CFileDialogFolders::Remember(request, files.front());
    return std::vector<QString>(files.begin(), files.end());
}

std::optional<QString> CQtUiServices::AskSaveFileName(const FileDialogRequest& request)
{
    QFileDialog dialog(dialogParent());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's overwrite question is turned off when the request does not ask for it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    prepareDialog(dialog, request);
    const std::optional<QString> chosen = chosenFile(dialog);
    if (!chosen)
        return std::nullopt;
    CFileDialogFolders::Remember(request, *chosen);
    // The name is remembered as chosen, then given the default extension by WithDefaultExtension.
    return CFileDialogFilter::WithDefaultExtension(*chosen, request.defaultExtension);
}

// --- Clipboard

const QMimeData* CQtUiServices::liveClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return nullptr;
    // Every read of the live clipboard is counted here.
    ++m_liveQueries;
    return clipboard->mimeData();
}

void CQtUiServices::refreshFormats()
{
    const QMimeData* mime = liveClipboard();
    m_formats = CMimeReader::Formats(mime);
    // The objects format survives only when the clipboard still holds the very QMimeData that
    // SetClipboardObjectsMarker set; other data carrying the same format loses it.
    if (!mime || mime != m_ownMarker.data())
        m_formats.erase(std::remove(m_formats.begin(), m_formats.end(), ClipboardFormat::Objects), m_formats.end());
}

std::vector<ClipboardFormat> CQtUiServices::ClipboardFormats()
{
    // Returns the cached list; the clipboard itself is not read here.
    return m_formats;
}

std::optional<std::string> CQtUiServices::ClipboardText(int codePage)
{
    bool tooLong = false;
    std::optional<std::string> text = CMimeReader::Text(liveClipboard(), codePage, &tooLong, m_maxClipboardText);
    // When the text exceeds m_maxClipboardText the user is warned, and the reader's result is
    // still returned.
    if (tooLong)
        ShowUserMessage(TextTooLongMessage(m_maxClipboardText), {}, MessageIcon::Warning);
    return text;
}

std::optional<QImage> CQtUiServices::ClipboardImage()
{
    QImage image;
    // Only an oversized picture is reported to the user; unreadable data and no picture both give
    // nullopt silently.
    switch (CMimeReader::Image(liveClipboard(), image)) {
    case CMimeReader::ImageResult::Read:
        return image;
    case CMimeReader::ImageResult::TooLarge:
        ShowUserMessage("The picture on the clipboard is too large to be pasted.", {}, MessageIcon::Warning);
        return std::nullopt;
    case CMimeReader::ImageResult::Unreadable:
    case CMimeReader::ImageResult::None:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> CQtUiServices::ClipboardMetafile()
{
    return CMimeReader::Metafile(liveClipboard());
}

bool CQtUiServices::putOnClipboard(QMimeData* mime)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        // No clipboard takes the data, so it is freed here.
        delete mime;
        return false;
    }
    clipboard->setMimeData(mime); // takes ownership
    return true;
}

bool CQtUiServices::SetClipboardText(const std::string& bytes, int codePage)
{
    auto* mime = new QMimeData;
    mime->setText(codepage::ToUnicode(bytes, codePage));
    return putOnClipboard(mime);
}

bool CQtUiServices::SetClipboardImage(const QImage& image, const std::string& bmpFile)
{
    auto* mime = new QMimeData;
    // A picture and a BMP file can both go on one clipboard entry; with neither, an empty entry is
    // still put.
    if (!image.isNull())
        mime->setImageData(image);
    if (!bmpFile.empty())
        mime->setData(QStringLiteral("image/bmp"), QByteArray(bmpFile.data(), qsizetype(bmpFile.size())));
    return putOnClipboard(mime);
}

bool CQtUiServices::SetClipboardMetafile(const std::string& wmfFile)
{
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/x-wmf"), QByteArray(wmfFile.data(), qsizetype(wmfFile.size())));
    return putOnClipboard(mime);
}

bool CQtUiServices::SetClipboardObjectsMarker()
{
    auto* mime = new QMimeData;
    // The payload is one zero byte; only the format's presence matters.
    mime->setData(QLatin1String(CMimeReader::kObjectsFormat), QByteArray(1, '\0'));
    // Recorded before putting, so a refresh triggered by the change already recognizes the marker
    // as this object's own.
    m_ownMarker = mime;
    const bool put = putOnClipboard(mime);
    // Refreshed here too, so the list includes the objects format on return even if no dataChanged
    // has arrived.
    refreshFormats();
    return put;
}

// --- Drag and drop, desktop

DropEffect CQtUiServices::DragText(const std::string& bytes, int codePage, bool allowMove)
{
    // The drag starts from the widget under the cursor, else the focused widget; with neither,
    // nothing is dragged.
    QWidget* source = QApplication::widgetAt(QCursor::pos());
    if (!source)
        source = QApplication::focusWidget();
    if (!source)
        return DropEffect::None;
    auto* mime = new QMimeData;
    mime->setText(codepage::ToUnicode(bytes, codePage));
    auto* drag = new QDrag(source); // deleted with its source or by Qt when done
    drag->setMimeData(mime);
    const Qt::DropActions actions = allowMove ? (Qt::CopyAction | Qt::MoveAction) : Qt::CopyAction;
    // exec blocks until the drop ends; copy is the proposed action, and an ignored drop gives
    // None.
    switch (drag->exec(actions, Qt::CopyAction)) {
    case Qt::CopyAction: return DropEffect::Copy;
    case Qt::MoveAction: return DropEffect::Move;
    default: return DropEffect::None;
    }
}

bool CQtUiServices::HasDesktopHandler(const QString& path)
{
    // xdg-open starts and reports success even when no program is set up
    // for the file's type: ask the desktop's type database first.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        return false;
    // The file's type and all its ancestors are asked in turn, so a type with no default program
    // of its own still counts when an ancestor type has one.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QStringList types{type.name()};
    types += type.allAncestors();
    for (const QString& name : types) {
        QProcess query;
        query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), name});
        // Each query waits at most 5 seconds; a handler counts only when xdg-mime exits with 0 and
        // prints a non-empty name.
        if (query.waitForFinished(5000) && query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty())
            return true;
    }
    return false;
}

bool CQtUiServices::OpenWithShell(const QString& path)
{
    // A missing file or one without a handler gives false without calling openUrl.
    if (!QFileInfo::exists(path) || !HasDesktopHandler(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QStringList CQtUiServices::MailCommand(const QString& attachment)
{
    // The program comes first; SendMail splits it from its arguments.
    return {QStringLiteral("xdg-email"), QStringLiteral("--attach"), attachment};
}

bool CQtUiServices::SendMail(const QString& attachment)
{
    QStringList command = MailCommand(attachment);
    const QString program = command.takeFirst();
    // True means only that the mail program started, not that anything was sent.
    return QProcess::startDetached(program, command);
}

// --- System look

COLORREF CQtUiServices::SystemColor(SystemColour which)
{
    const QWidget* window = QApplication::activeWindow();
    // The active window's palette is used when there is one, else the application palette.
    const QPalette palette = window ? window->palette() : QApplication::palette();
    switch (which) {
    case SystemColour::Window: return fromQColor(palette.color(QPalette::Base));
    case SystemColour::WindowText: return fromQColor(palette.color(QPalette::Text));
    case SystemColour::ButtonFace: return fromQColor(palette.color(QPalette::Button));
    case SystemColour::ButtonShadow: return fromQColor(palette.color(QPalette::Dark));
    case SystemColour::ButtonHighlight: return fromQColor(palette.color(QPalette::Light));
    case SystemColour::DarkShadow: return fromQColor(palette.color(QPalette::Shadow));
    case SystemColour::Highlight: return fromQColor(palette.color(QPalette::Highlight));
    case SystemColour::HighlightText: return fromQColor(palette.color(QPalette::HighlightedText));
    case SystemColour::InfoBackground: return fromQColor(palette.color(QPalette::ToolTipBase));
    case SystemColour::InfoText: return fromQColor(palette.color(QPalette::ToolTipText));
    }
    // Colours not mapped here fall back to the base class.
    return CUiServices::SystemColor(which);
}

int CQtUiServices::SystemMetric(SystemMetricId which)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (which) {
    case SystemMetricId::WheelScrollLines: return QApplication::wheelScrollLines();
    case SystemMetricId::DoubleClickTime: return QApplication::doubleClickInterval();
    case SystemMetricId::ScrollBarExtent: return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SystemMetricId::LogPixelsX:
        // The logical dots per inch are rounded to the nearest whole number, halves away from
        // zero: 120.5 gives 121.
        return screen ? int(std::lround(screen->logicalDotsPerInchX())) : CUiServices::SystemMetric(which);
    case SystemMetricId::LogPixelsY:
        return screen ? int(std::lround(screen->logicalDotsPerInchY())) : CUiServices::SystemMetric(which);
    }
    return CUiServices::SystemMetric(which);
}

QFont CQtUiServices::MessageFont()
{
    return QApplication::font();
}

bool CQtUiServices::EditQrText(std::string& text)
{
    // The text is edited in place, using the kAnsi code page.
    return CEditText4QRCodeDlg::Run(dialogParent(), text, codepage::kAnsi);
}
