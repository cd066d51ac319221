#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/host.h"

namespace panlink::testing {

// A user interface that records what the engine shows and answers from a script.
class RecordingUi : public UserInterface {
public:
    struct Shown {
        MessageKind kind;
        std::string text;
    };
    struct Question {
        std::string text;
        Buttons buttons;
    };

    void pendingMessageWaiting() override { ++pendingNotifications; }
    void showMessage(MessageKind kind, const std::string& text) override { shown.push_back({kind, text}); }
    Answer ask(const std::string& text, Buttons buttons, std::optional<Sound> sound) override;
    std::optional<std::size_t> choose(const std::string& caption, const std::vector<std::string>& items,
                                      std::optional<Sound> sound) override;
    // While `holdQuestions` is set, the non-blocking questions stay open (as a window-modal dialog would)
    // until the test calls answerOpenQuestion / answerOpenChoice; otherwise they answer at once.
    void askThen(const std::string& text, Buttons buttons, std::optional<Sound> sound,
                 std::function<void(Answer)> onAnswer) override;
    void chooseThen(const std::string& caption, const std::vector<std::string>& items,
                    std::optional<Sound> sound,
                    std::function<void(std::optional<std::size_t>)> onChoice) override;
    bool hasOpenQuestion() const { return openQuestion_ || openChoice_; }
    void answerOpenQuestion(Answer answer);
    void answerOpenChoice(std::optional<std::size_t> choice);
    void refresh(View view) override { refreshes.push_back(view); }
    void refreshImage(ImageRange changed) override { imageRefreshes.push_back(changed); }
    void playSound(Sound sound) override { sounds.push_back(sound); }
    void closeWindow(Window window) override;
    void requestNewPasswordDialog() override { ++newPasswordRequests; }
    void requestNewPanelPasswordDialog() override { ++newPanelPasswordRequests; }
    void addRecentFile(const std::string& path) override { recentFiles.push_back(path); }
    // A language module: the texts it knows are translated, the others pass unchanged.
    std::string translate(std::string_view text) const override {
        const auto it = translations.find(std::string(text));
        return it == translations.end() ? std::string(text) : it->second;
    }

    // Scripted answers, taken in order; when the script runs out the default answer is used.
    std::deque<Answer> answers;
    Answer defaultAnswer = Answer::Yes;
    std::deque<std::optional<std::size_t>> choices;

    int pendingNotifications = 0;
    int newPasswordRequests = 0;
    // Requests that keep the computer password as it is.
    int newPanelPasswordRequests = 0;
    std::vector<Shown> shown;
    std::vector<Question> questions;
    std::vector<std::string> choiceCaptions;
    std::vector<std::vector<std::string>> choiceItems;
    std::vector<View> refreshes;
    std::vector<ImageRange> imageRefreshes;
    std::vector<Sound> sounds;
    std::vector<Window> closed;
    std::vector<std::string> recentFiles;
    bool holdQuestions = false;
    std::map<std::string, std::string> translations;

private:
    std::function<void(Answer)> openQuestion_;
    std::function<void(std::optional<std::size_t>)> openChoice_;
};

class RecordingTrace : public TraceSink {
public:
    void traceLine(std::string_view line) override { lines.emplace_back(line); }
    bool contains(std::string_view text) const;
    std::vector<std::string> lines;
};

}  // namespace panlink::testing
