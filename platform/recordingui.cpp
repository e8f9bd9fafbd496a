/*
 * Test double of the user interface. Each override appends its name to `calls`, records its
 * arguments in a list for its kind, and answers from the front of a scripted queue. Once a queue
 * runs dry, it answers as a user who cancels or takes the default would. Clipboard writes go
 * through recordWrite, which replaces the readable clipboard state that the getters return
 * unchanged. Progress and wait-cursor calls keep nesting counters, and a cancel set by
 * StepProgress lasts until the outermost progress window closes.
 */
#include "platform/recordingui.h"

void CRecordingUi::ShowMessage(const UserMessage& message)
{
    calls.emplace_back("ShowMessage");
    messages.push_back(message);
}

MessageAnswer CRecordingUi::Ask(const UserMessage& question, MessageButtons buttons, MessageAnswer defaultAnswer)
{
    calls.emplace_back("Ask");
    questions.push_back(Question{question, buttons, defaultAnswer});
    // With no scripted answer, the question is still recorded and the caller's default comes back.
    if (answers.empty())
        return defaultAnswer;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> CRecordingUi::nextFileName(DialogKind kind, const FileDialogRequest& request)
{
    // The request is recorded before the queue is consulted, so a cancelled open or save dialog
    // still appears in fileDialogs.
    fileDialogs.push_back(FileDialog{kind, request});
    if (fileNames.empty())
        return std::nullopt;
    // An empty entry stands for a cancelled dialog.
    const std::optional<QString> next = fileNames.front();
    fileNames.pop_front();
    // A queued nullopt is consumed like any other answer, so the next dialog gets the following
    // entry.
    if (!next)
        return std::nullopt;
    return *next;
}

std::optional<QString> CRecordingUi::AskOpenFileName(const FileDialogRequest& request)
{
    calls.emplace_back("AskOpenFileName");
    return nextFileName(DialogKind::Open, request);
}

std::optional<QString> CRecordingUi::AskSaveFileName(const FileDialogRequest& request)
{
    calls.emplace_back("AskSaveFileName");
    return nextFileName(DialogKind::Save, request);
}

std::vector<QString> CRecordingUi::AskOpenFileNames(const FileDialogRequest& request)
{
    calls.emplace_back("AskOpenFileNames");
    fileDialogs.push_back(FileDialog{DialogKind::OpenMany, request});
    // Here a queued empty vector is how a cancel is scripted, and an empty queue also answers with
    // no names.
    if (fileNameLists.empty())
        return {};
    std::vector<QString> names = std::move(fileNameLists.front());
    fileNameLists.pop_front();
    return names;
}

bool CRecordingUi::EditQrText(std::string& text)
{
    calls.emplace_back("EditQrText");
    // The text the dialog opened with is recorded before any edit, and `text` is replaced only
    // when the queued entry holds a string.
    qrDialogTexts.push_back(text);
    if (qrTexts.empty())
        return false;
    std::optional<std::string> edited = std::move(qrTexts.front());
    qrTexts.pop_front();
    if (!edited)
        return false;
    text = std::move(*edited);
    return true;
}

bool CRecordingUi::recordWrite(ClipboardWrite write)
{
    // Refused writes are still recorded in clipboardWrites, but they leave the readable clipboard
    // as it was.
    clipboardWrites.push_back(write);
    if (!clipboardWritable)
        return false;
    // Each accepted write empties all four formats first, so afterwards the clipboard offers
    // exactly the one format just written.
    clipboardFormats.clear();
    clipboardText.reset();
    clipboardImage.reset();
    clipboardMetafile.reset();
    switch (write.kind) {
    case ClipboardWriteKind::Text:
        clipboardFormats.push_back(ClipboardFormat::Text);
        clipboardText = std::move(write.bytes);
        break;
    case ClipboardWriteKind::Image:
        clipboardFormats.push_back(ClipboardFormat::Image);
        clipboardImage = std::move(write.image);
        break;
    case ClipboardWriteKind::Metafile:
        clipboardFormats.push_back(ClipboardFormat::Metafile);
        clipboardMetafile = std::move(write.bytes);
        break;
    case ClipboardWriteKind::ObjectsMarker:
        // The objects marker offers a format but carries no data to read back.
        clipboardFormats.push_back(ClipboardFormat::Objects);
        break;
    }
    return true;
}

bool CRecordingUi::SetClipboardText(const std::string& text, int /*codePage*/)
{
    calls.emplace_back("SetClipboardText");
    // The code page is ignored; the bytes are stored as given.
    return recordWrite(ClipboardWrite{ClipboardWriteKind::Text, text, {}});
}

bool CRecordingUi::SetClipboardImage(const QImage& image, const std::string& bmpFile)
{
    calls.emplace_back("SetClipboardImage");
    return recordWrite(ClipboardWrite{ClipboardWriteKind::Image, bmpFile, image});
}

bool CRecordingUi::SetClipboardMetafile(const std::string& wmfFile)
{
    calls.emplace_back("SetClipboardMetafile");
    return recordWrite(ClipboardWrite{ClipboardWriteKind::Metafile, wmfFile, {}});
}

bool CRecordingUi::SetClipboardObjectsMarker()
{
    calls.emplace_back("SetClipboardObjectsMarker");
    return recordWrite(ClipboardWrite{ClipboardWriteKind::ObjectsMarker, {}, {}});
}

void CRecordingUi::Beep()
{
    calls.emplace_back("Beep");
    ++beeps;
}

void CRecordingUi::BeginWaitCursor()
{
    calls.emplace_back("BeginWaitCursor");
    // Only a change from depth 0 to 1 counts as shown: Begin, Begin, End, End, Begin gives
    // waitCursorShown 2.
    if (waitCursorDepth++ == 0)
        ++waitCursorShown;
}

void CRecordingUi::EndWaitCursor()
{
    calls.emplace_back("EndWaitCursor");
    // An unmatched End leaves the depth at 0 instead of going negative.
    if (waitCursorDepth > 0)
        --waitCursorDepth;
}

void CRecordingUi::BeginProgress(const std::string& text, bool cancellable)
{
    calls.emplace_back("BeginProgress");
    progressTexts.push_back(text);
    progressCancellable.push_back(cancellable);
    ++progressDepth;
}

bool CRecordingUi::StepProgress(int64_t done, int64_t total)
{
    calls.emplace_back("StepProgress");
    // The step is recorded before the cancel test, so the count includes it: with cancelAtStep 0,
    // the first step already makes the size 1, which is greater than 0, so it is cancelled. The
    // flag tested is the entry progressDepth places from the end of progressCancellable. With an
    // outer window and an inner window open, that is index 0, the outer one.
    progressSteps.emplace_back(done, total);
    // Only a window with a Cancel button can be cancelled.
    if (cancelAtStep >= 0 && int64_t(progressSteps.size()) > cancelAtStep && !progressCancellable.empty() &&
        progressCancellable[progressCancellable.size() - size_t(progressDepth)])
        progressCancelled = true;
    // Once set, the flag makes every later step answer false as well.
    return !progressCancelled;
}

void CRecordingUi::EndProgress()
{
    calls.emplace_back("EndProgress");
    // Closing an inner window keeps a cancel in force. Only the close that brings the depth back
    // to 0 clears it, and an extra End at depth 0 changes nothing.
    if (progressDepth > 0 && --progressDepth == 0)
        progressCancelled = false;
}

std::vector<ClipboardFormat> CRecordingUi::ClipboardFormats()
{
    calls.emplace_back("ClipboardFormats");
    return clipboardFormats;
}

std::optional<std::string> CRecordingUi::ClipboardText(int /*codePage*/)
{
    calls.emplace_back("ClipboardText");
    return clipboardText;
}

std::optional<QImage> CRecordingUi::ClipboardImage()
{
    calls.emplace_back("ClipboardImage");
    return clipboardImage;
}

std::optional<std::string> CRecordingUi::ClipboardMetafile()
{
    calls.emplace_back("ClipboardMetafile");
    return clipboardMetafile;
}

DropEffect CRecordingUi::DragText(const std::string& bytes, int codePage, bool allowMove)
{
    calls.emplace_back("DragText");
    drags.push_back(Drag{bytes, codePage, allowMove});
    if (dropEffects.empty())
        return DropEffect::None;
    const DropEffect effect = dropEffects.front();
    dropEffects.pop_front();
    return effect;
}

bool CRecordingUi::OpenWithShell(const QString& path)
{
    calls.emplace_back("OpenWithShell");
    shellOpens.push_back(path);
    // OpenWithShell and SendMail answer with the same desktopWorks switch.
    return desktopWorks;
}

bool CRecordingUi::SendMail(const QString& attachment)
{
    calls.emplace_back("SendMail");
    mails.push_back(attachment);
    return desktopWorks;
}

int CRecordingUi::SystemMetric(SystemMetricId which)
{
    calls.emplace_back("SystemMetric");
    const auto it = metrics.find(which);
    // A metric that is not scripted comes from the base implementation, and SystemColor does the
    // same for colours.
    return it != metrics.end() ? it->second : CUiServices::SystemMetric(which);
}

QFont CRecordingUi::MessageFont()
{
    calls.emplace_back("MessageFont");
    return messageFont;
}

COLORREF CRecordingUi::SystemColor(SystemColour which)
{
    calls.emplace_back("SystemColor");
    const auto it = colours.find(which);
    return it != colours.end() ? it->second : CUiServices::SystemColor(which);
}
