/*
 * Runs the application object. At construction it takes the number locale from the environment and
 * binds the file, recent-file, about, help and exit commands to the router. InitInstance then
 * settles the data folders, builds the main frame, and opens the project named on the command line
 * or a new one. Only after that does it copy default files, load the label catalogue and fill the
 * family combo. Each document becomes a child frame through addChild, which gives it views and
 * document commands that call back into this object; opened and saved paths feed the persisted
 * recent-file list.
 */
#include "shell/application/app.h"

#include "document/frame/document.h"
#include "document/project/projectdoc.h"
#include "platform/commandids.h"
#include "platform/paths.h"
#include "platform/uiservices.h"
#include "shell/aboutdlg.h"
#include "shell/application/datafolders.h"
#include "shell/design/designview.h"
#include "shell/document/documentcommands.h"
#include "shell/frame/childframe.h"
#include "shell/frame/mainframe.h"
#include "shell/frame/ribbonbar.h"
#include "shell/mainframetableviewhost.h"
#include "shell/selectlabel/selectlabeldialog.h"
#include "shell/templateguide/templateguidedlg.h"
#include "shell/views/mainview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QTimer>

// Projects for File New and File Open.
class CProjectDocTemplate : public CDocTemplate {
public:
    // Keeps a pointer, not a copy, so each document created later gets the folder value current at
    // that moment; the pointed-to string must outlive the template.
    explicit CProjectDocTemplate(const QString* labelsFolder) : m_labelsFolder(labelsFolder) {}
    std::unique_ptr<CDocument> CreateDocument() const override
    {
        auto doc = std::make_unique<CVorteplanSoftLabelDoc>();
        // The folder is handed over in QFile's local 8-bit encoding for file names.
        doc->SetLabelsFolder(QFile::encodeName(*m_labelsFolder).toStdString());
        return doc;
    }

private:
    const QString* m_labelsFolder;
};

namespace {

// One process-wide pointer. The constructor sets it, and the destructor clears it only if it still
// names that object, so Instance() returns null before construction and after destruction.
CVorteplanSoftLabelApp*& instance()
{
    static CVorteplanSoftLabelApp* app = nullptr;
    return app;
}

QString localeNameFromEnvironment()
{
    // Checked in the POSIX order of precedence for numeric formatting; the first non-empty
    // variable wins, and an empty string comes back when none is set.
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

CVorteplanSoftLabelApp::CVorteplanSoftLabelApp() : m_contextMenus(m_router)
{
    instance() = this;
    SetCurrentNumberLocale(NumberLocaleFromEnvironment());
    // The template gets the address of m_labelsFolder, which is still empty here and is filled by
    // InitDataFolders and again later in InitInstance.
    m_template = std::make_unique<CProjectDocTemplate>(&m_labelsFolder);
    m_router.SetApplicationTarget(this);
    registerCommands();
}

CVorteplanSoftLabelApp::~CVorteplanSoftLabelApp()
{
    closeSplash();
    m_frame.reset();
    m_router.SetApplicationTarget(nullptr);
    if (instance() == this)
        instance() = nullptr;
}

CVorteplanSoftLabelApp* CVorteplanSoftLabelApp::Instance()
{
    return instance();
}

NumberLocale CVorteplanSoftLabelApp::NumberLocaleFromEnvironment()
{
    QString name = localeNameFromEnvironment();
    // "de_DE.UTF-8@euro" -> "de_DE"
    name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    // The C and POSIX locales, or no locale name at all, keep the default NumberLocale rather than
    // whatever QLocale would make of those names.
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return NumberLocale{};
    return NumberLocaleFrom(QLocale(name));
}

void CVorteplanSoftLabelApp::registerCommands()
{
    OnCommand(cmd::kFileNew, [this] { NewDocument(); });
    OnCommand(cmd::kFileOpen, [this] { OpenDocumentFile(QString()); });
    OnCommandRange(
        cmd::kFileMruFirst, cmd::kFileMruLast,
        [this](int id) {
            // Entry ids are consecutive, so kFileMruFirst + 2 picks the third path; an id past the
            // current list does nothing.
            const int index = id - cmd::kFileMruFirst;
            if (index >= m_recent.Paths().size())
                return;
            const QString path = m_recent.Paths()[index];
            if (!OpenDocumentFile(path)) {
                // After a failed open the list is reloaded from the settings, so the path is
                // looked up again instead of reusing index. If it is gone, indexOf gives -1 and
                // Remove ignores it.
                m_recent.Load();
                m_recent.Remove(int(m_recent.Paths().indexOf(path)));
                m_recent.Save();
                if (m_frame)
                    m_frame->Ribbon()->SetRecentFiles(m_recent.Paths());
            }
        },
        [this](CCmdUI& ui) { ui.Enable(ui.GetID() - cmd::kFileMruFirst < m_recent.Paths().size()); });
    OnCommand(cmd::kAppAbout, [this] { OnAppAbout(); });
    OnCommand(cmd::kHelp, [this] { OnHelp(); });
    OnCommand(cmd::kAppExit, [this] {
        if (m_frame)
            m_frame->close();
    });
}

bool CVorteplanSoftLabelApp::InitInstance(const QStringList& arguments, const Options& options)
{
    // The data folders are set before any document is made, so the template's labels folder and
    // the clipart folder are ready for the first project.
    InitDataFolders();
    m_recent.Load();
    m_contextMenus.RegisterProgramMenus();

    m_frame = std::make_unique<CMainFrame>(m_router);
    m_tableHost = std::make_unique<CMainFrameTableViewHost>(*m_frame, m_router, m_contextMenus);
    // The table host is built on the frame before Create; when Create fails the frame is dropped
    // and startup stops.
    if (!m_frame->Create()) {
        m_frame.reset();
        return false;
    }
    m_frame->Ribbon()->SetRecentFiles(m_recent.Paths());
    connect(m_frame.get(), &CMainFrame::filesDropped, this, [this](const QStringList& paths) {
        for (const QString& path : paths)
            OpenDocumentFile(path);
    });

    // The command line: a project path opens it; Qt has taken its own
    // options already. Without a path a new project.
    QString path;
    // The first argument not starting with '-' is the project path and later ones are ignored:
    // with '-x', 'a.proj', 'b.proj' only a.proj opens.
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1Char('-'))) {
            path = argument;
            break;
        }
    // Startup fails when the new or opened project does not yield a child frame.
    if (!(path.isEmpty() ? NewDocument() : OpenDocumentFile(path)))
        return false;

    if (options.showWindow)
        m_frame->ShowWithStoredState();
    if (options.showSplash)
        showSplash(options.splashMilliseconds);

    // Default files are copied only after the first project is open. The folders are then read
    // again and pushed into the documents of every child frame already open, because those were
    // created earlier.
    CopyDefaultFilesToUser();
    m_labelsFolder = GetLabelsFolder();
    m_labelImagesFolder = GetLabelImagesFolder();
    m_labelInfoFolder = GetLabelInfoFolder();
    for (CChildFrame* child : m_frame->GetChildren())
        child->Document().SetLabelsFolder(QFile::encodeName(m_labelsFolder).toStdString());
    // Must come before FillFamilyCombo, which reads the families the catalogue has collected and
    // sorted.
    LoadCatalogue();
    FillFamilyCombo();
    return true;
}

void CVorteplanSoftLabelApp::InitDataFolders()
{
    // The all-users folder is the first one that holds the product folder
    // (the installed data first); the per-user folder is created.
    const QStringList candidates = datafolders::AllUsersDataFolders();
    // Falls back to the first candidate when none holds the product folder; front() needs at least
    // one candidate.
    m_allUsersFolder = candidates.front();
    for (const QString& candidate : candidates)
        if (QFileInfo(datafolders::ProductFolder(candidate)).isDir()) {
            m_allUsersFolder = candidate;
            break;
        }
    m_userFolder = datafolders::UserDataFolder();
    QDir().mkpath(datafolders::ProductFolder(m_userFolder)); // errors are ignored
    m_labelsFolder = GetLabelsFolder();
    // Clipart comes from the installed data folder, not from the all-users or per-user folder.
    paths::SetClipartFolder(GetClipartFolder());
}

QString CVorteplanSoftLabelApp::GetLabelsFolder(const QString& base) const
{
    // An empty base means the per-user folder, so GetLabelsFolder() with no argument names the
    // user's labels subfolder.
    return datafolders::SubFolder(base.isEmpty() ? m_userFolder : base, datafolders::kLabels);
}

QString CVorteplanSoftLabelApp::GetLabelImagesFolder(const QString& base) const
{
    return datafolders::SubFolder(base.isEmpty() ? m_userFolder : base, datafolders::kLabelImages);
}

QString CVorteplanSoftLabelApp::GetLabelInfoFolder(const QString& base) const
{
    return datafolders::SubFolder(base.isEmpty() ? m_userFolder : base, datafolders::kLabelInfo);
}

QString CVorteplanSoftLabelApp::GetClipartFolder()
{
    return datafolders::ProductFolder(datafolders::InstalledDataFolder()) + QStringLiteral("Clipart");
}

void CVorteplanSoftLabelApp::CopyDefaultFilesToUser()
{
    // Each of the three subfolders is copied from the all-users folder into the matching per-user
    // one.
    for (const char* folder : {datafolders::kLabels, datafolders::kLabelImages, datafolders::kLabelInfo})
        datafolders::CopyFolderFiles(datafolders::SubFolder(m_allUsersFolder, folder),
                                     datafolders::SubFolder(m_userFolder, folder));
}

void CVorteplanSoftLabelApp::LoadCatalogue()
{
    // Families can only be collected from labels already loaded, and they are sorted after
    // collection.
    m_catalogue.SetFolder(GetLabelsFolder());
    m_catalogue.LoadFolder();
    m_catalogue.CollectFamilies();
    m_catalogue.SortFamilies();
}

void CVorteplanSoftLabelApp::FillFamilyCombo()
{
    if (!m_frame)
        return;
    QStringList names;
    for (int i = 0; i < m_catalogue.GetFamilyCount(); ++i) {
        const std::string name = m_catalogue.GetFamilyName(i);
        // Families with empty names are left out, so combo positions need not match catalogue
        // indices.
        if (!name.empty())
            names << codepage::ToUnicode(name);
    }
    m_frame->Ribbon()->SetComboItems(cmd::kFamilyBox, names);
}

CChildFrame* CVorteplanSoftLabelApp::addChild(std::unique_ptr<CDocument> document)
{
    // If the document is not a project or there is no main frame, the result is null. The
    // unique_ptr still owns the document and deletes it on return.
    auto* project = dynamic_cast<CVorteplanSoftLabelDoc*>(document.get());
    if (!project || !m_frame)
        return nullptr;
    // Ownership moves from the generic pointer to the child frame's typed pointer; the release
    // comes after the checks, so an early return still frees the document.
    document.release();
    auto* child = new CChildFrame(std::unique_ptr<CVorteplanSoftLabelDoc>(project));
    // Saves look at the files every other window holds.
    project->SetOpenDocuments([this] {
        // Built afresh at each call from the children present then, this project's own frame
        // included.
        std::vector<const CDocument*> documents;
        if (m_frame)
            for (CChildFrame* open : m_frame->GetChildren())
                documents.push_back(&open->Document());
        return documents;
    });
    // Every save of this child also goes into the recent-file list.
    connect(child, &CChildFrame::documentSaved, this, &CVorteplanSoftLabelApp::rememberRecent);
    CProjectViewContext views;
    views.document = project;
    views.router = &m_router;
    views.ribbon = m_frame->Ribbon();
    views.menus = &m_contextMenus;
    // A view that goes stops being the active one.
    auto watch = std::make_shared<QMetaObject::Connection>();
    views.activate = [child, watch](CCmdTarget* view) {
        // The watch on the previous active view is dropped before the new view is watched.
        QObject::disconnect(*watch);
        child->SetActiveView(view);
        if (auto* object = dynamic_cast<QObject*>(view))
            *watch = QObject::connect(object, &QObject::destroyed, child, [child, view] {
                if (child->GetActiveView() == view)
                    child->SetActiveView(nullptr);
            });
    };
    views.createCanvas = [this, project](QWidget* parent) -> QWidget* {
        auto* canvas =
            new Vorteplan_SoftLabelDesignView(project, DesignViewLinks{m_frame->Ribbon(), &m_contextMenus}, parent);
        // A family name typed for a label joins the catalogue's list at once.
        canvas->SetCatalogue(&m_catalogue);
        return canvas;
    };
    // Clears the active view only when the leaving view is the active one.
    views.deactivate = [child](CCmdTarget* view) {
        if (child->GetActiveView() == view)
            child->SetActiveView(nullptr);
    };
    views.tableHost = m_tableHost.get();
    views.canvasArea = [](QWidget* canvas) {
        const auto* design = qobject_cast<Vorteplan_SoftLabelDesignView*>(canvas);
        // Widgets that are not design views report an area of 0.
        return design ? design->GetArea() : 0;
    };
    child->SetProjectView(new CVorteplanSoftMainView(views));
    DocumentCommandLinks commands;
    commands.parent = m_frame.get();
    commands.labelsFolder = [this] { return GetLabelsFolder(); };
    commands.imagesFolder = [this] { return GetLabelImagesFolder(); };
    commands.infoFolder = [this] { return GetLabelInfoFolder(); };
    commands.postCommand = [this](int id) {
        // Queued, so the routed command runs from the event loop after the current command handler
        // has returned.
        QMetaObject::invokeMethod(this, [this, id] { m_router.Route(id); }, Qt::QueuedConnection);
    };
    commands.defaultPaneText = [] { return StatusPaneText(); };
    commands.selectLabel = [this](CVorteplanSoftLabelDoc&) { return CSelectLabelDialog::Choose(m_frame.get()); };
    commands.runGuide = [this](CVorteplanSoftLabelDoc& doc) { CTemplateGuideDlg::Run(doc, 0, m_frame.get()); };
    // Registered on the child's own command target, with the links above supplying folders,
    // dialogs and the parent window.
    CDocumentCommands::Register(child->DocumentTarget(), *project, std::move(commands));
    m_frame->AddChild(child);
    return child;
}

CChildFrame* CVorteplanSoftLabelApp::NewDocument()
{
    // Null when the template's document is not a project or there is no main frame.
    return addChild(m_template->NewDocument());
}

CChildFrame* CVorteplanSoftLabelApp::OpenDocumentFile(const QString& path)
{
    if (!m_frame)
        return nullptr;
    // Absolute at once: the command line, the recent list and drops may
    // give a path relative to a working folder that is not the window's.
    QString chosen = AbsoluteFilePath(path);
    // An empty path asks the user for a file; cancelling returns null.
    if (chosen.isEmpty()) {
        const std::optional<QString> asked = m_template->AskOpenFileName();
        if (!asked)
            return nullptr;
        chosen = AbsoluteFilePath(*asked);
    }
    // A file already open is brought forward instead of being loaded twice, and it is not added to
    // the recent list again.
    if (CChildFrame* open = findOpenChild(chosen)) {
        m_frame->MdiArea()->setActiveSubWindow(open);
        return open;
    }
    std::unique_ptr<CDocument> document = m_template->OpenDocument(chosen);
    if (!document)
        return nullptr;
    // The recent list records the path the opened document reports, not the requested one, and
    // skips it when empty.
    const QString opened = document->GetPathName();
    CChildFrame* child = addChild(std::move(document));
    if (child && !opened.isEmpty())
        rememberRecent(opened);
    return child;
}

CChildFrame* CVorteplanSoftLabelApp::findOpenChild(const QString& path) const
{
    const QString wanted = SameFileKey(path);
    // Needs a main frame, which OpenDocumentFile checks before calling. Documents with no file
    // shown never match.
    for (CChildFrame* child : m_frame->GetChildren()) {
        const QString shown = child->Document().GetFileShown();
        if (!shown.isEmpty() && SameFileKey(shown) == wanted)
            return child;
    }
    return nullptr;
}

void CVorteplanSoftLabelApp::rememberRecent(const QString& path)
{
    m_recent.Load(); // another instance may have changed it
    // Add puts the path first and drops any older copy of it; Save then writes the merged list
    // back.
    m_recent.Add(path);
    m_recent.Save();
    if (m_frame)
        m_frame->Ribbon()->SetRecentFiles(m_recent.Paths());
}

void CVorteplanSoftLabelApp::showSplash(int milliseconds)
{
    auto* splash = new CAboutDlg(true, m_frame.get());
    // The dialog deletes itself when closed, and closeSplash clears m_splash at the same time.
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->adjustSize();
    const QRect main = m_frame->geometry();
    // Centred on the main frame: with a frame at x 100 that is 1000 wide and a splash 400 wide, x
    // = 100 + (1000 - 400) / 2 = 400.
    splash->move(main.left() + (main.width() - splash->width()) / 2,
                 main.top() + (main.height() - splash->height()) / 2);
    splash->show();
    // Painted at once, before control returns to the event loop.
    splash->repaint();
    m_splash = splash;
    // Shown for a while; the window stays responsive meanwhile.
    QTimer::singleShot(milliseconds, this, &CVorteplanSoftLabelApp::closeSplash);
}

void CVorteplanSoftLabelApp::closeSplash()
{
    // Called by the timer and by the destructor; the null check makes a second call do nothing, so
    // splashClosed is emitted once per splash.
    if (m_splash) {
        m_splash->close();
        m_splash = nullptr;
        emit splashClosed();
    }
}

void CVorteplanSoftLabelApp::OnAppAbout()
{
    // Modal: exec blocks until the box, which lives on the stack, is closed.
    CAboutDlg about(false, m_frame.get());
    about.exec();
}

std::string CVorteplanSoftLabelApp::CannotOpenDocumentationText(const QString& file)
{
    return "No program is set up to open the documentation. It is the file\n" +
           QFile::encodeName(QDir::toNativeSeparators(file)).toStdString();
}

QString CVorteplanSoftLabelApp::HelpFile()
{
    // Uses the first all-users data folder that holds the README; the result is empty when none
    // does.
    for (const QString& base : datafolders::AllUsersDataFolders()) {
        const QString file = base + QStringLiteral("/doc/vorteplan-softlabel/README.md");
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

void CVorteplanSoftLabelApp::OnHelp()
{
    const QString file = HelpFile();
    if (file.isEmpty()) {
        ShowUserMessage("The documentation of the program is not installed.", "", MessageIcon::Warning);
        return;
    }
    // Separate warnings tell documentation that is absent apart from documentation that no program
    // opens.
    if (!Ui().OpenWithShell(file))
        ShowUserMessage(CannotOpenDocumentationText(file), "", MessageIcon::Warning);
}
