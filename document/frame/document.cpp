/*
 * Implements the document side of the document/view frame: path and title bookkeeping, the lists
 * of views and tab observers, the new / open / save / close protocol, and the template that
 * creates documents for File New and File Open. Stored paths pass through AbsoluteFilePath, and
 * compared paths through SameFileKey, so two spellings of one file match. Open runs the derived
 * OnOpenDocument and then reads m_keepWithoutPath to decide whether the document takes the file's
 * path. DoFileSave and SaveModified both lead into DoSave, which asks Ui() for a name when it has
 * none, refuses a file that HolderOf finds in another window, and only then calls OnSaveDocument.
 */
#include "document/frame/document.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// Empty stays empty. Otherwise the path is made absolute and then cleaned: from the folder
// /home/u/x, "../a/./b.proj" becomes /home/u/a/b.proj.
QString AbsoluteFilePath(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// canonicalFilePath resolves links but is empty for a file that does not exist. The fallback lets
// a target that is not yet written still match another document's path when both are spelt the
// same once cleaned.
QString SameFileKey(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? AbsoluteFilePath(path) : canonical;
}

CDocument::~CDocument() = default;

const DocumentTypeInfo& CDocument::GetDocumentType() const
{
    // Built once as a function-local static. With its empty extension, DefaultSaveName appends
    // nothing and DoSave passes an empty default extension.
    static const DocumentTypeInfo info{"Document", "All Files (*.*)|*.*||", ""};
    return info;
}

void CDocument::SetPathName(const QString& path)
{
    // The stored path is absolute, but the title comes from the path as given: "/p/My
    // Label.v2.proj" gives the title "My Label.v2", converted to the local 8-bit file-name
    // encoding because titles are std::string.
    m_pathName = AbsoluteFilePath(path);
    m_title = QFile::encodeName(QFileInfo(path).completeBaseName()).toStdString();
}

void CDocument::AddView(CDocView* view)
{
    // Null and duplicate pointers are ignored, so one RemoveView takes a view out completely;
    // views are repainted in the order they were added.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocument::RemoveView(CDocView* view)
{
    // Erase-remove: a pointer that is not in the list leaves it unchanged.
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocument::InvalidateViews(ViewKind kind)
{
    // Iterates m_views directly, so an Invalidate must not add or remove views while this loop
    // runs.
    for (CDocView* view : m_views)
        if (view->GetViewKind() == kind)
            view->Invalidate();
}

void CDocument::AddTabObserver(CTabObserver* observer)
{
    // Same rule as AddView: no nulls, no duplicates, calls go out in registration order.
    if (observer && std::find(m_tabObservers.begin(), m_tabObservers.end(), observer) == m_tabObservers.end())
        m_tabObservers.push_back(observer);
}

void CDocument::RemoveTabObserver(CTabObserver* observer)
{
    m_tabObservers.erase(std::remove(m_tabObservers.begin(), m_tabObservers.end(), observer),
                         m_tabObservers.end());
}

void CDocument::NotifyTabAdded(TabKind kind, int index, const std::string& label)
{
    // Each observer is called in turn on the live vector, so an observer must not register or
    // unregister itself from inside the callback.
    for (CTabObserver* o : m_tabObservers)
        o->TabAdded(kind, index, label);
}

void CDocument::NotifyTabRemoved(TabKind kind, int index)
{
    for (CTabObserver* o : m_tabObservers)
        o->TabRemoved(kind, index);
}

void CDocument::NotifyTabActivated(TabKind kind, int index)
{
    for (CTabObserver* o : m_tabObservers)
        o->TabActivated(kind, index);
}

void CDocument::NotifyTabLabelsChanged(TabKind kind)
{
    for (CTabObserver* o : m_tabObservers)
        o->TabLabelsChanged(kind);
}

// --- protocol -------------------------------------------------------------------

bool CDocument::OnNewDocument()
{
    // The virtual DeleteContents runs first, then the path and flag are reset. The title is left
    // alone, because NewDocument sets it afterwards.
    DeleteContents();
    m_pathName.clear();
    m_modified = false;
    return true;
}

void CDocument::KeepWithoutPath(const std::string& title)
{
    // The flag is only read by Open right after OnOpenDocument returns; Open clears it before and
    // after, so a call outside OnOpenDocument has no lasting effect on the path.
    m_keepWithoutPath = true;
    m_title = title;
}

bool CDocument::Open(const QString& given)
{
    // The derived reader receives the absolute path, and m_openedFrom stores the same absolute
    // form.
    const QString path = AbsoluteFilePath(given);
    // Cleared first, so a true left over from an earlier open cannot make this open keep the
    // document without a path.
    m_keepWithoutPath = false;
    if (!OnOpenDocument(path))
        return false;
    // Set in both branches, so GetFileShown still names the file when the document kept no path;
    // the Save dialog folder and HolderOf rely on it.
    m_openedFrom = path;
    if (m_keepWithoutPath) {
        // Saving must ask for a name: the file's own content was not read
        // whole, or is of another kind.
        m_pathName.clear();
        m_modified = true;
    } else {
        // Here the title becomes the file's base name, replacing anything OnOpenDocument set; in
        // the kept branch the title given to KeepWithoutPath stays.
        SetPathName(path);
        m_modified = false;
    }
    m_keepWithoutPath = false;
    return true;
}

std::string CDocument::DefaultSaveName() const
{
    std::string name = m_title;
    // A title of "Project3 copy" with the extension ".proj" is cut to "Project3" and gives
    // "Project3.proj"; an empty title gives just the extension.
    const size_t cut = name.find_first_of(" #%;/\\");
    if (cut != std::string::npos)
        name.resize(cut);
    return name + GetDocumentType().extension;
}

const CDocument* CDocument::HolderOf(const QString& path) const
{
    // A document with no list set (no window of its own) or an empty path is never held by
    // another.
    if (!m_openDocuments || path.isEmpty())
        return nullptr;
    const QString wanted = SameFileKey(path);
    for (const CDocument* other : m_openDocuments()) {
        // Skipping itself means saving over the document's own file is never refused.
        if (!other || other == this)
            continue;
        // Uses GetFileShown, so a document without a path still holds the file it was opened from.
        const QString held = other->GetFileShown();
        if (!held.isEmpty() && SameFileKey(held) == wanted)
            return other;
    }
    return nullptr;
}

QString CDocument::ProposedSaveName() const
{
    // decodeName reverses the encodeName used when the title was built from a file name.
    const QString name = QFile::decodeName(DefaultSaveName().c_str());
    const QString shown = GetFileShown();
    // Without a file of its own the dialog starts wherever it likes: no
    // name another window's file bears, in any folder.
    const auto taken = [&](const QString& candidate) {
        // With no file shown, only file names are compared, against every other window's file in
        // any folder.
        if (shown.isEmpty()) {
            if (!m_openDocuments)
                return false;
            for (const CDocument* other : m_openDocuments())
                if (other && other != this && QFileInfo(other->GetFileShown()).fileName() == candidate)
                    return true;
            return false;
        }
        // The candidate sits beside the shown file; it counts as taken when it exists on disk or
        // another window holds it.
        const QString file = QFileInfo(shown).absoluteDir().filePath(candidate);
        return QFileInfo::exists(file) || HolderOf(file) != nullptr;
    };
    if (!taken(name))
        return name;
    const QFileInfo parts(name);
    const QString stem = parts.completeBaseName();
    const QString dotted = parts.suffix().isEmpty() ? QString() : QLatin1Char('.') + parts.suffix();
    // If "Report.proj" is taken, the stem "Report" and ".proj" give "Report-2.proj", then
    // "Report-3.proj", up to "Report-999.proj"; for "a.b.proj" the stem is "a.b".
    for (int n = 2; n < 1000; ++n) {
        const QString candidate = stem + QLatin1Char('-') + QString::number(n) + dotted;
        if (!taken(candidate))
            return candidate;
    }
    return {}; // the user names it
}

bool CDocument::DoSave(const std::optional<QString>& path, bool replace)
{
    // Both nullopt and an empty string lead to the dialog.
    QString target = path.value_or(QString());
    if (target.isEmpty()) {
        FileDialogRequest request;
        request.filter = GetDocumentType().filter;
        const std::string& ext = GetDocumentType().extension;
        // ".proj" becomes "proj"; an empty extension stays empty.
        request.defaultExtension = ext.empty() ? ext : ext.substr(1);
        // The dialog starts beside the document's file.
        const QString shown = GetFileShown();
        if (!shown.isEmpty())
            request.folder = QFileInfo(shown).absolutePath();
        // For Save As of a document that holds its own file, the dialog offers the current file
        // name. Save Copy As also offers that name, which is empty when there is no path.
        const bool ownName = !m_pathName.isEmpty() && SavesWholeDocument(m_pathName);
        request.initialName = replace && !ownName ? ProposedSaveName() : QFileInfo(m_pathName).fileName();
        request.title = replace ? "Save As" : "Save Copy As";
        const std::optional<QString> chosen = Ui().AskSaveFileName(request);
        // A cancelled or empty answer writes nothing and returns false.
        if (!chosen || chosen->isEmpty())
            return false;
        target = *chosen;
    }
    // Made absolute before HolderOf, so a relative path that was passed in still compares
    // correctly.
    target = AbsoluteFilePath(target);
    // One file, one window: the file another window holds stays that
    // window's; writing it would leave both claiming it, and the next save
    // of either would silently undo the other.
    if (const CDocument* holder = HolderOf(target)) {
        ShowUserMessage("Can not save file " + QFile::encodeName(target).toStdString() +
                            ": it is open in the window " + holder->GetTitle() +
                            ". Close that window first, or save under another name.",
                        {}, MessageIcon::Error);
        return false;
    }
    // Saves are atomic: a failed one leaves no half-written file and any
    // old file as it was, so nothing is to be removed here.
    if (!OnSaveDocument(target))
        return false;
    // The path and title change only for Save As of the whole document; this method itself never
    // touches the modified flag.
    if (replace && SavesWholeDocument(target))
        SetPathName(target);
    return true;
}

bool CDocument::DoFileSave()
{
    // A file that holds only part of the document (a table file, once the
    // document holds more) is no place to save it.
    if (m_pathName.isEmpty() || !SavesWholeDocument(m_pathName))
        return DoSave(std::nullopt, true);
    // The file holds the whole document, so it is saved there without a dialog.
    return DoSave(m_pathName, true);
}

bool CDocument::SaveModified()
{
    // An unmodified document may close without a question.
    if (!IsModified())
        return true;
    // The question names the full path, otherwise the title, and "Untitled" when both are empty.
    std::string name = m_pathName.isEmpty() ? m_title : QFile::encodeName(m_pathName).toStdString();
    if (name.empty())
        name = "Untitled";
    const MessageAnswer answer = Ui().Ask({"Save changes to " + name + "?", {}, MessageIcon::Warning},
                                          MessageButtons::YesNoCancel, MessageAnswer::Cancel);
    switch (answer) {
    case MessageAnswer::Yes:
        // A save of the whole document clears the modified flag; a copy of
        // one part, chosen in the Save dialog, leaves it: closing then
        // would lose the rest.
        return DoFileSave() && !IsModified();
    case MessageAnswer::No:
        return true;
    // Cancel, and any other answer, stops the close.
    default:
        return false;
    }
}

bool CDocument::Close()
{
    // Contents are deleted only after SaveModified allows the close; views and observers stay
    // registered.
    if (!SaveModified())
        return false;
    DeleteContents();
    return true;
}

// --- document template -----------------------------------------------------------

std::unique_ptr<CDocument> CDocTemplate::NewDocument()
{
    std::unique_ptr<CDocument> doc = CreateDocument();
    // When creation or OnNewDocument fails, the counter is not advanced.
    if (!doc || !doc->OnNewDocument())
        return nullptr;
    // The counter belongs to this template and counts only successful documents: "Project1",
    // "Project2" and so on.
    doc->SetTitle(doc->GetDocumentType().name + std::to_string(++m_untitledCount));
    return doc;
}

std::optional<QString> CDocTemplate::AskOpenFileName() const
{
    // A throwaway document supplies the type's filter and extension and is destroyed on return.
    const std::unique_ptr<CDocument> doc = CreateDocument(); // for its type
    if (!doc)
        return std::nullopt;
    FileDialogRequest request;
    request.filter = doc->GetDocumentType().filter;
    const std::string& ext = doc->GetDocumentType().extension;
    request.defaultExtension = ext.empty() ? ext : ext.substr(1);
    request.title = "Open";
    const std::optional<QString> answer = Ui().AskOpenFileName(request);
    // Cancel and an empty answer both come back as nullopt.
    if (!answer || answer->isEmpty())
        return std::nullopt;
    return answer;
}

std::unique_ptr<CDocument> CDocTemplate::OpenDocument(const QString& path)
{
    QString chosen = path;
    if (chosen.isEmpty()) {
        const std::optional<QString> answer = AskOpenFileName();
        if (!answer)
            return nullptr;
        chosen = *answer;
    }
    // Each open uses a fresh document; if Open fails, it is discarded and null is returned.
    std::unique_ptr<CDocument> doc = CreateDocument();
    if (!doc || !doc->Open(chosen))
        return nullptr;
    return doc;
}
