/*
 * Gives each test window hooks that record its warnings and questions in this WindowUser and
 * answer its questions with the current answer, and checks whether a window's batch is done
 * analysing.
 */
#include "windowuser.h"

namespace k64::test {

std::unique_ptr<Mywindow> WindowUser::makeWindow()
{
    auto w = std::make_unique<Mywindow>();
    w->warnHook = [this](const QString &text, const QString &kind) { warnings << kind + ": " + text; };
    w->askHook = [this](const QString &msg, const QString &) {
        questions << msg;
        // answer is read at the moment of asking, so a test can change it after makeWindow.
        return answer;
    };
    return w;
}

void WindowUser::reset()
{
    warnings.clear();
    questions.clear();
    answer = true;
}

bool allAnalysed(Mywindow &w)
{
    // An empty batch counts as not analysed.
    if (w.batch().empty())
        return false;
    for (const auto &rec : w.batch().todolist)
        if (!rec->processed && rec->failure.isEmpty())
            return false;
    return true;
}

} // namespace k64::test
