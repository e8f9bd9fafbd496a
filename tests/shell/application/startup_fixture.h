/*
 * Builds a throwaway start-up environment for application tests. Field initializers run in
 * declaration order: first the temporary root, then the installed and user folder paths, then the
 * two environment overrides. SetUp points the installed data folder and the settings store into
 * that root and installs the recording UI. TearDown restores them in reverse order. The helpers
 * write and read files in those folders. start and shown launch the application with splash and
 * window suppressed; shown then shows the main window and waits until it is exposed and active.
 */
#pragma once
// A temporary machine for start-up tests: installed data, $XDG_DATA_HOME,
// $XDG_DATA_DIRS and the settings store all below one temporary folder,
// and the recording user interface.
#include "document/label/labelfile.h"
#include "platform/recordingui.h"
#include "platform/settings.h"
#include "shell/application/app.h"
#include "shell/application/datafolders.h"
#include "shell/frame/mainframe.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using testsupport::EnvScope;

class StartupTest : public ::testing::Test {
protected:
    // Must stay the first member, because the paths and environment scopes below are built from it
    // in declaration order.
    QTemporaryDir root;
    QString installed = root.filePath("prefix/share");
    QString user = root.filePath("home/.local/share");
    EnvScope dataHome{"XDG_DATA_HOME", QFile::encodeName(user)};
    EnvScope dataDirs{"XDG_DATA_DIRS", QFile::encodeName(root.filePath("system"))};
    CRecordingUi ui;
    CUiServices* previousUi = nullptr;

    void SetUp() override
    {
        datafolders::SetInstalledDataFolder(installed);
        settings::SetStoreFolder(root.filePath("config"));
        // SetUi hands back the interface it replaces; it is kept here so TearDown can put it back.
        previousUi = SetUi(&ui);
    }
    void TearDown() override
    {
        SetUi(previousUi);
        settings::SetStoreFolder({});
        datafolders::SetInstalledDataFolder({});
    }

    QString shippedLabels() const { return datafolders::SubFolder(installed, datafolders::kLabels); }
    QString userLabels() const { return datafolders::SubFolder(user, datafolders::kLabels); }

    // A label definition file written by the program's own writer.
    static void writeLabel(const QString& path, const std::string& family, int32_t widthUm = 70000)
    {
        QDir().mkpath(QFileInfo(path).path());
        CLabelFileNew label;
        label.SetFamilyName(family);
        label.SetWidth(0, widthUm, false);
        label.SetHeight(0, 37000);
        // An ASSERT inside a void helper only leaves this helper, so the calling test goes on
        // unless it checks for a fatal failure itself.
        ASSERT_TRUE(label.SaveToFile(QFile::encodeName(path).toStdString()));
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        // A file that is missing or cannot be opened reads as an empty array, the same as an empty
        // file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts the program without showing anything.
    std::unique_ptr<CVorteplanSoftLabelApp> start(const QStringList& arguments = {}, bool* ok = nullptr)
    {
        auto app = std::make_unique<CVorteplanSoftLabelApp>();
        CVorteplanSoftLabelApp::Options options;
        options.showSplash = false;
        options.showWindow = false;
        // The application is returned even when start-up fails, so a test can still inspect it;
        // only ok reports the result.
        const bool started = app->InitInstance(arguments, options);
        if (ok)
            *ok = started;
        return app;
    }
    // Starts the program with its main window shown and active.
    std::unique_ptr<CVorteplanSoftLabelApp> shown(const QStringList& arguments = {})
    {
        auto app = start(arguments);
        app->MainFrame()->show();
        // These waits only EXPECT, so a window that never appears is reported as a failure but the
        // app is still returned.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app->MainFrame()));
        app->MainFrame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
        return app;
    }
};
