#include "tests/support/recording_host.h"

#include <algorithm>

namespace panlink::testing {

Answer RecordingUi::ask(const std::string& text, Buttons buttons, std::optional<Sound> sound) {
    questions.push_back({text, buttons});
    if (sound)
        sounds.push_back(*sound);
    if (answers.empty())
        return defaultAnswer;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::size_t> RecordingUi::choose(const std::string& caption,
                                               const std::vector<std::string>& items,
                                               std::optional<Sound> sound) {
    choiceCaptions.push_back(caption);
    choiceItems.push_back(items);
    if (sound)
        sounds.push_back(*sound);
    if (choices.empty())
        return std::nullopt;
    const auto choice = choices.front();
    choices.pop_front();
    return choice;
}

bool RecordingUi::isShowing(Window window) const {
    return std::find(showing.begin(), showing.end(), window) != showing.end();
}

void RecordingUi::closeWindow(Window window) {
    closed.push_back(window);
    showing.erase(std::remove(showing.begin(), showing.end(), window), showing.end());
}

bool RecordingTrace::contains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace panlink::testing
