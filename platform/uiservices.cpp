/*
 * Supplies the default user-interface services: messages and questions are printed to standard
 * error, questions answer their default, and system colours and metrics are fixed values. Ui
 * returns the implementation installed with SetUi, or a function-local default instance when none
 * is installed. SetUi only swaps a pointer and returns the previous one, so a caller can restore
 * it later. ShowUserMessage goes through Ui, so an installed implementation receives it.
 */
#include "platform/uiservices.h"

#include <cstdio>

namespace {

CUiServices& defaultUi()
{
    static CUiServices ui;
    return ui;
}

CUiServices*& installedUi()
{
    // Held in a function-local static so it is null before any SetUi call, whatever order static
    // initialisation takes.
    static CUiServices* ui = nullptr;
    return ui;
}

void writeToStandardError(const UserMessage& message)
{
    // The texts are cp1252; the terminal takes the local encoding.
    const QByteArray caption = codepage::ToUnicode(message.caption).toLocal8Bit();
    const QByteArray text = codepage::ToUnicode(message.text).toLocal8Bit();
    // An empty caption prints only the text, without the ": " separator.
    std::fprintf(stderr, "%s%s%s\n", caption.constData(), caption.isEmpty() ? "" : ": ", text.constData());
}

} // namespace

void CUiServices::ShowMessage(const UserMessage& message)
{
    writeToStandardError(message);
}

MessageAnswer CUiServices::Ask(const UserMessage& question, MessageButtons /*buttons*/, MessageAnswer defaultAnswer)
{
    writeToStandardError(question);
    return defaultAnswer;
}

COLORREF CUiServices::SystemColor(SystemColour which)
{
    // The colours of a standard Windows desktop.
    switch (which) {
    case SystemColour::Window:
        return RGB(255, 255, 255);
    case SystemColour::WindowText:
        return RGB(0, 0, 0);
    case SystemColour::ButtonFace:
        return RGB(240, 240, 240);
    case SystemColour::ButtonShadow:
        return RGB(160, 160, 160);
    case SystemColour::ButtonHighlight:
        return RGB(255, 255, 255);
    case SystemColour::DarkShadow:
        return RGB(105, 105, 105);
    case SystemColour::Highlight:
        return RGB(0, 120, 215);
    case SystemColour::HighlightText:
        return RGB(255, 255, 255);
    case SystemColour::InfoBackground:
        return RGB(255, 255, 225);
    case SystemColour::InfoText:
        return RGB(0, 0, 0);
    }
    // Reached only by a value outside the enumeration, which reads as black.
    return RGB(0, 0, 0);
}

int CUiServices::SystemMetric(SystemMetricId which)
{
    // The values of a standard Windows desktop at 96 pixels per inch.
    switch (which) {
    case SystemMetricId::WheelScrollLines:
        return 3;
    case SystemMetricId::DoubleClickTime:
        return 500;
    case SystemMetricId::ScrollBarExtent:
        return 17;
    case SystemMetricId::LogPixelsX:
    case SystemMetricId::LogPixelsY:
        return 96;
    }
    // Reached only by a value outside the enumeration.
    return 0;
}

CUiServices& Ui()
{
    CUiServices* ui = installedUi();
    return ui ? *ui : defaultUi();
}

CUiServices* SetUi(CUiServices* ui)
{
    CUiServices* previous = installedUi();
    installedUi() = ui;
    return previous;
}

void ShowUserMessage(const std::string& text, const std::string& caption, MessageIcon icon)
{
    Ui().ShowMessage(UserMessage{text, caption, icon});
}

std::string TextTooLongMessage(size_t maxBytes)
{
    // Shifting by 20 divides by 1 MiB, rounding down: 64 << 20 gives "64 MB", 1500000 gives "1
    // MB", and 500000 gives "500000 bytes".
    const size_t megabytes = maxBytes >> 20;
    std::string size = megabytes > 0 ? std::to_string(megabytes) + " MB" : std::to_string(maxBytes) + " bytes";
    return "The text is larger than " + size + " and cannot be pasted. Nothing has been changed.";
}
