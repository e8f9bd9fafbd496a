#pragma once
// The program's own user interface for benchmarks of long steps, with the
// clipboard left alone: with `shown`, a long step's progress window opens
// and is moved as in the program; without, the progress calls do nothing,
// so that the two runs of a step differ by what the window costs.
#include "platform/uiservices.h"
#include "shell/qtuiservices.h"

class BenchProgressUi : public CQtUiServices {
public:
    explicit BenchProgressUi(bool shown) : m_shown(shown), m_previous(SetUi(this)) {}
    ~BenchProgressUi() override { SetUi(m_previous); }
    BenchProgressUi(const BenchProgressUi&) = delete;
    BenchProgressUi& operator=(const BenchProgressUi&) = delete;

    void BeginProgress(const std::string& text, bool cancellable) override
    {
        ++begun;
        if (m_shown)
            CQtUiServices::BeginProgress(text, cancellable);
    }
    bool StepProgress(int64_t done, int64_t total) override
    {
        ++steps;
        return !m_shown || CQtUiServices::StepProgress(done, total);
    }
    void EndProgress() override
    {
        if (m_shown)
            CQtUiServices::EndProgress();
    }
    bool SetClipboardText(const std::string& bytes, int /*codePage*/) override
    {
        copied = bytes.size();
        return true;
    }

    int64_t begun = 0;
    int64_t steps = 0;
    size_t copied = 0;

private:
    bool m_shown;
    CUiServices* m_previous;
};
