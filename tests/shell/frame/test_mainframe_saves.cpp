// Saving from the project windows: no save lands on a file another window
// holds, Save As proposes a name no window holds, and a path given
// relative to the working folder names its file in full from the start.
#include "shell/application/startup_fixture.h"

#include "document/project/projectdoc.h"
#include "platform/commandids.h"
#include "shell/frame/childframe.h"
#include "shell/frame/mainframe.h"
#include "shell/frame/ribbonbar.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QTest>

namespace {

class MainFrameSaveTest : public StartupTest {};

} // namespace

// One file, one window: a save onto a file another window holds, under any
// spelling of its path, by Save, Save As (also of a part, as a table file)
// or a Yes on Exit, is refused with a message naming that window and writes
// nothing; the saving window keeps its name and its edits. A table file's
// window, beside its open project of the same name, proposes a free name.
TEST_F(MainFrameSaveTest, NoSaveLandsOnAFileAnotherWindowHolds)
{
    using A = MessageAnswer;
    enum class Saver { NewWindow, TableWindow };
    enum class How { SaveAs, Save, Exit };
    struct Case {
        const char* what;
        Saver saver;
        How how;
        const char* target; // below the row's folder; "" cancels the dialog
        std::vector<A> answers;
        const char* holder; // the window named, "" when the save is done
    };
    const Case cases[] = {
        {"Save As onto the open project", Saver::NewWindow, How::SaveAs, "jobs/Job.proj", {}, "Job"},
        {"through a link", Saver::NewWindow, How::SaveAs, "link/Job.proj", {}, "Job"},
        {"with dots", Saver::NewWindow, How::SaveAs, "jobs/../jobs/Job.proj", {}, "Job"},
        {"a table file onto the open table file", Saver::NewWindow, How::SaveAs, "jobs/Job.tbf", {}, "Job"},
        {"Yes on Exit onto the open project", Saver::NewWindow, How::Exit, "jobs/Job.proj", {A::No, A::Yes}, "Job"},
        {"the table file's Save onto its project", Saver::TableWindow, How::Save, "jobs/Job.proj", {}, "Job"},
        {"the table file's Save under the name proposed", Saver::TableWindow, How::Save, "jobs/Job-2.proj", {}, ""},
        {"the project's own Save As", Saver::NewWindow, How::SaveAs, "jobs/Other.proj", {}, ""},
    };
    const bool quits = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = root.filePath(QString("row%1").arg(row++));
        const QString jobs = folder + "/jobs";
        const QString project = jobs + "/Job.proj";
        const QString table = jobs + "/Job.tbf";
        {
            ASSERT_TRUE(QDir().mkpath(jobs));
            CVorteplanSoftLabelDoc doc;
            ASSERT_TRUE(doc.OnNewDocument());
            doc.SetTableCellText("job", 0, 0);
            ASSERT_TRUE(doc.WriteProjectFile(project));
            ASSERT_TRUE(doc.SaveByExtension(table));
            ASSERT_TRUE(QFile::link(jobs, folder + "/link"));
        }
        const QByteArray projectBytes = readFile(project);
        const QByteArray tableBytes = readFile(table);
        ui.questions.clear();
        ui.messages.clear();
        ui.fileDialogs.clear();
        auto app = shown({project});
        CMainFrame* frame = app->MainFrame();
        CChildFrame* projectWindow = frame->GetActiveChild();
        CChildFrame* tableWindow = app->OpenDocumentFile(table);
        ASSERT_NE(tableWindow, nullptr);
        CChildFrame* saver = c.saver == Saver::TableWindow ? tableWindow : app->NewDocument();
        ASSERT_NE(saver, nullptr);
        frame->MdiArea()->setActiveSubWindow(saver);
        CVorteplanSoftLabelDoc& doc = saver->Document();
        doc.SaveTableUndoState();
        doc.SetTableCellText("mine", 0, 0);
        doc.SetModifiedFlag(true);
        const QString ownPath = doc.GetPathName();
        const std::string ownTitle = doc.GetTitle();

        const QString target = QString(c.target).isEmpty() ? QString() : folder + "/" + c.target;
        ui.fileNames = {target.isEmpty() ? std::nullopt : std::optional<QString>(target)};
        ui.answers.assign(c.answers.begin(), c.answers.end());
        switch (c.how) {
        case How::SaveAs: ASSERT_TRUE(app->Router().Execute(cmd::kFileSaveAs)); break;
        case How::Save: ASSERT_TRUE(app->Router().Execute(cmd::kFileSave)); break;
        case How::Exit: frame->Ribbon()->ElementActions(cmd::kAppExit).at(0)->trigger(); break;
        }
        QApplication::processEvents();

        ASSERT_EQ(ui.fileDialogs.size(), 1u);
        const FileDialogRequest& asked = ui.fileDialogs[0].request;
        if (c.saver == Saver::TableWindow) { // beside the table file, a name no file has
            EXPECT_EQ(asked.folder, jobs);
            EXPECT_EQ(asked.initialName, "Job-2.proj");
        }
        EXPECT_EQ(readFile(project), projectBytes);
        EXPECT_EQ(readFile(table), tableBytes);
        EXPECT_EQ(frame->GetChildren().size(), 3u - (c.saver == Saver::TableWindow));
        EXPECT_FALSE(projectWindow->Document().IsModified());
        EXPECT_EQ(projectWindow->Document().GetPathName(), project);
        if (*c.holder) {
            ASSERT_EQ(ui.messages.size(), 1u);
            const std::string& told = ui.messages[0].text;
            EXPECT_EQ(told.rfind("Can not save file " + QFile::encodeName(QDir::cleanPath(target)).toStdString() +
                                     ": it is open in the window " + c.holder + ".",
                                 0),
                      0u)
                << told;
            EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
            EXPECT_TRUE(frame->isVisible());
            EXPECT_TRUE(doc.IsModified());
            EXPECT_EQ(doc.GetPathName(), ownPath);
            EXPECT_EQ(doc.GetTitle(), ownTitle);
            EXPECT_EQ(doc.GetTableCellText(0, 0), "mine");
        } else {
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
            EXPECT_FALSE(doc.IsModified());
            EXPECT_EQ(doc.GetPathName(), target);
            CVorteplanSoftLabelDoc written;
            ASSERT_TRUE(written.Open(target));
            EXPECT_EQ(written.GetTableCellText(0, 0), "mine");
        }
    }
    QApplication::setQuitOnLastWindowClosed(quits);
}

// A path given relative to the working folder, on the command line or in
// the Open dialog, is the file it names from then on: the window, the
// recent list and the close question name it in full, and Save As and
// Export template start in its folder whatever the working folder is now.
TEST_F(MainFrameSaveTest, ARelativePathNamesItsFileInFullAndDialogsStartBesideIt)
{
    const QString jobs = root.filePath("jobs");
    ASSERT_TRUE(QDir().mkpath(jobs));
    ASSERT_TRUE(QDir().mkpath(root.filePath("elsewhere")));
    {
        CVorteplanSoftLabelDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetTableCellText("W1", 0, 0);
        ASSERT_TRUE(doc.WriteProjectFile(jobs + "/Job.proj"));
        ASSERT_TRUE(doc.SaveByExtension(jobs + "/Wires.tbf"));
    }
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    auto app = shown({"jobs/../jobs/Job.proj"});
    ui.fileNames = {QString("jobs/Wires.tbf")};
    app->Router().Execute(cmd::kFileOpen);
    ASSERT_TRUE(QDir::setCurrent(root.filePath("elsewhere")));
    CMainFrame* frame = app->MainFrame();
    ASSERT_EQ(frame->GetChildren().size(), 2u);
    struct Case {
        const char* file;
        int command;
        const char* proposed;
    };
    const Case cases[] = {
        {"Job.proj", cmd::kFileSaveAs, "Job.proj"},
        {"Job.proj", cmd::kExportTemplate, ""},
        {"Wires.tbf", cmd::kFileSaveAs, "Wires.proj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CChildFrame* child = nullptr;
        for (CChildFrame* open : frame->GetChildren())
            if (open->Document().GetFileShown() == jobs + "/" + c.file)
                child = open;
        ASSERT_NE(child, nullptr);
        frame->MdiArea()->setActiveSubWindow(child);
        auto label = std::make_unique<CLabelFileNew>(); // so that a template can be exported
        label->SetLoaded(true);
        child->Document().GetTemplate(0).SetLabel(std::move(label));
        ui.fileDialogs.clear();
        ui.fileNames = {std::nullopt};
        ASSERT_TRUE(app->Router().Execute(c.command));
        ASSERT_EQ(ui.fileDialogs.size(), 1u);
        EXPECT_EQ(ui.fileDialogs[0].request.folder, jobs);
        EXPECT_EQ(ui.fileDialogs[0].request.initialName, c.proposed);
    }
    EXPECT_EQ(app->RecentFiles().Paths().value(0), jobs + "/Job.proj");

    CChildFrame* job = frame->GetChildren().front();
    frame->MdiArea()->setActiveSubWindow(job);
    job->Document().SetModifiedFlag(true);
    ui.answers = {MessageAnswer::Cancel};
    ASSERT_TRUE(app->Router().Execute(cmd::kFileClose));
    QApplication::processEvents();
    ASSERT_FALSE(ui.questions.empty());
    EXPECT_EQ(ui.questions.back().message.text, "Save changes to " + QFile::encodeName(jobs).toStdString() + "/Job.proj?");
    EXPECT_TRUE(QDir::setCurrent(before));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}
