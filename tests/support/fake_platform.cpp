/*
 * Answers the program's platform calls for tests from queues that a test fills beforehand, taking
 * each scripted answer from the front and recording every request. Messages, file dialogs,
 * folders, the printer and variants each have their own queue, so one kind of call never uses up
 * another's answers. When a queue is empty the call falls back to a fixed answer: a default answer
 * for questions, an empty result for dialogs, a default choice for the printer and 1 for variants.
 */
#include "fake_platform.h"

namespace gallopex {

MessageAnswer FakePlatform::show_message(const Message& message) {
    messages.push_back(message);
    // Plain notices take no scripted answer, so they never use up one meant for a later question.
    if (message.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (message_answers.empty())
        return message.buttons == MessageButtons::YesNoCancel ? three_way_default : default_answer;
    MessageAnswer answer = message_answers.front();
    message_answers.pop_front();
    return answer;
}

FileDialogResult FakePlatform::open_file_dialog(const FileDialogRequest& request) {
    open_requests.push_back(request);
    if (open_results.empty())
        return {};
    FileDialogResult result = open_results.front();
    open_results.pop_front();
    return result;
}

FileDialogResult FakePlatform::save_file_dialog(const FileDialogRequest& request) {
    save_requests.push_back(request);
    if (save_results.empty())
        return {};
    FileDialogResult result = save_results.front();
    save_results.pop_front();
    return result;
}

PrinterChoice FakePlatform::choose_printer() {
    ++printer_dialogs;
    PrinterChoice choice;
    if (printer_outcomes.empty())
        return choice;
    choice.outcome = printer_outcomes.front();
    printer_outcomes.pop_front();
    // An accepted dialog without make_page keeps the choice's default page, and the error text is
    // filled in only for a Failed outcome.
    if (choice.outcome == DialogOutcome::Accepted && make_page)
        choice.page = make_page();
    if (choice.outcome == DialogOutcome::Failed)
        choice.error = printer_error;
    return choice;
}

FileDialogResult FakePlatform::choose_folder(const std::string& title,
                                             const std::string& initial_folder) {
    folder_requests.emplace_back(title, initial_folder);
    if (folder_results.empty())
        return {};
    FileDialogResult result = folder_results.front();
    folder_results.pop_front();
    return result;
}

std::unique_ptr<PageOutput> FakePlatform::pdf_page(const std::string& path) {
    pdf_paths.push_back(path);
    return make_page ? make_page() : nullptr;
}

std::optional<std::string> FakePlatform::setting(const std::string& key) {
    const auto found = settings.find(key);
    if (found == settings.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> FakePlatform::start_text_editor(const std::string& path) {
    // A scripted error returns before the path is recorded, so editor_paths lists only the starts
    // that succeeded.
    if (editor_error)
        return editor_error;
    editor_paths.push_back(path);
    return std::nullopt;
}

int FakePlatform::random_variant() {
    if (variants.empty())
        return 1;
    int variant = variants.front();
    variants.pop_front();
    return variant;
}

void FakePlatform::fire_timers() {
    while (!timers.empty()) {
        // The action is moved out and erased before it runs because it may start another timer and
        // so change the list; such timers join the end and run in this same loop.
        auto action = std::move(timers.front().second);
        timers.erase(timers.begin());
        action();
    }
}

std::vector<std::string> FakePlatform::message_texts() const {
    std::vector<std::string> texts;
    for (const Message& message : messages)
        texts.push_back(message.text);
    return texts;
}

} // namespace gallopex
