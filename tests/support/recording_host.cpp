/*
 * Plays the user and records what the engine showed it: each question, choice and sound is
 * appended to public lists, and answers come from the front of the scripted deques. The callback
 * forms either answer at once through the blocking forms or, while holdQuestions is set, keep the
 * callback until the test answers it.
 */
#include "tests/support/recording_host.h"

#include <algorithm>

namespace panlink::testing {

Answer RecordingUi::ask(const std::string& text, Buttons buttons, std::optional<Sound> sound) {
    questions.push_back({text, buttons});
    if (sound)
        sounds.push_back(*sound);
    // When the script runs out, defaultAnswer is used, so unscripted questions still get an
    // answer.
    if (answers.empty())
        return defaultAnswer;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

void RecordingUi::askThen(const std::string& text, Buttons buttons, std::optional<Sound> sound,
                          std::function<void(Answer)> onAnswer) {
    if (!holdQuestions) {
        // Goes through ask, so ask records the question and takes the next scripted answer.
        onAnswer(ask(text, buttons, sound));
        return;
    }
    questions.push_back({text, buttons});
    if (sound)
        sounds.push_back(*sound);
    // Only one question is held at a time: a second held question replaces the first callback.
    openQuestion_ = std::move(onAnswer);
}

void RecordingUi::chooseThen(const std::string& caption, const std::vector<std::string>& items,
                             std::optional<Sound> sound,
                             std::function<void(std::optional<std::size_t>)> onChoice) {
    if (!holdQuestions) {
        onChoice(choose(caption, items, sound));
        return;
    }
    choiceCaptions.push_back(caption);
    choiceItems.push_back(items);
    if (sound)
        sounds.push_back(*sound);
    openChoice_ = std::move(onChoice);
}

void RecordingUi::answerOpenQuestion(Answer answer) {
    // The callback is moved out and the slot cleared before it is called, so the callback may open
    // the next question; with no open question this does nothing.
    auto onAnswer = std::move(openQuestion_);
    openQuestion_ = nullptr;
    if (onAnswer)
        onAnswer(answer);
}

void RecordingUi::answerOpenChoice(std::optional<std::size_t> choice) {
    auto onChoice = std::move(openChoice_);
    openChoice_ = nullptr;
    if (onChoice)
        onChoice(choice);
}

std::optional<std::size_t> RecordingUi::choose(const std::string& caption,
                                               const std::vector<std::string>& items,
                                               std::optional<Sound> sound) {
    choiceCaptions.push_back(caption);
    choiceItems.push_back(items);
    if (sound)
        sounds.push_back(*sound);
    // With no scripted choice left, the user is treated as cancelling.
    if (choices.empty())
        return std::nullopt;
    const auto choice = choices.front();
    choices.pop_front();
    return choice;
}

void RecordingUi::closeWindow(Window window) {
    closed.push_back(window);
}

bool RecordingTrace::contains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace panlink::testing
