#pragma once
// The translator. The program's texts are Czech; every other language is a
// text file "Trans_" + code + ".txt" in the program's folder (windows-1250),
// made of entries
//
//     :>source text=translation;
//
// A lookup searches, without regard to letter case, for ":>", the shown Czech
// text and "=" together, and takes what follows up to the next terminator ";"
// (to the end of the file text when none follows), without surrounding spaces.
// A text without an entry, or with an empty translation, is shown in Czech.
//
// One translator serves the whole program (`Translator()`); it reads the file
// of its language once and keeps the text until the language changes. Windows
// are translated by `TranslateForm` (controls layer); every other Czech text
// goes through `LocalizeText`. All texts are UTF-8 inside the program.

#include <functional>
#include <string>
#include <string_view>

namespace ventrolla {

// Hears every text handed to the translator for translation (window captions
// and tooltips, and every `LocalizeText` argument, in any language, Czech
// included). Used to check that the language files hold every text the program
// shows.
using TextObserver = std::function<void(const std::string& text)>;

class Trans {
public:
    // Language empty (Czech), ResourceFolder the program's folder, Terminator ";".
    Trans();

    // The language in force: "CZ" (the source language, no file), "EN", "SK",
    // or any other two-letter code whose file exists. Empty counts as "CZ".
    const std::string& Language() const { return language_; }
    // Changing the language empties the language text, so the next
    // translation reads the new language's file.
    void SetLanguage(std::string code);

    // Folder of the language files, ending in "/".
    std::string ResourceFolder;
    // Ends a translation in a language file.
    std::string Terminator = ";";

    // The whole text of the current language's file, or empty when none is
    // loaded (held here for the whole program; filled on demand).
    const std::string& LanguageFileText() const { return languageFileText_; }

    // The text to show for `CaptionText`, searching the language text `LD`.
    std::string Translate(std::string_view LD, std::string_view CaptionText) const;

    // The text of the current language's file, or empty when it does not
    // exist (or cannot be read, or the language code is not two letters).
    std::string OpenFile() const;

    // The whole file decoded from windows-1250, "ERROR" when no such file
    // exists, empty when it cannot be read (not a plain file, larger than
    // kMaxLanguageFileBytes, a read error).
    std::string ReadFile(const std::string& filename) const;

    // The value after `VariableName` in a list of name "=" value pairs, up to
    // `FieldDelimiter` (the Terminator when empty), without surrounding
    // spaces; empty when the name does not occur.
    std::string ReturnParameter(std::string_view VariableList, std::string_view VariableName,
                                std::string_view FieldDelimiter) const;

    // The part before / after the first occurrence of `FindString` (letter case ignored).
    static std::string LeftPart(std::string_view WholeString, std::string_view FindString);
    static std::string RightPart(std::string_view WholeString, std::string_view FindString);

    // `LocalizeText` over this translator: the text unchanged for Czech,
    // otherwise its translation (the language file is read when not loaded).
    std::string Localize(std::string_view text);

    // The first steps of a window translation: an empty language becomes
    // "CZ"; for "CZ" the result is false and the window stays Czech; otherwise
    // the language text is loaded when empty and the result is true.
    bool BeginFormTranslation();
    // One caption or tooltip of a window being translated.
    std::string TranslateFormText(std::string_view text);

    // Installs the observer (an empty function removes it); returns the one it replaces.
    TextObserver SetTextObserver(TextObserver observer);

private:
    void Notify(std::string_view text) const;
    void LoadLanguageText();

    std::string language_;
    std::string languageFileText_;
    TextObserver observer_;
};

// The program-wide translator, created on first use.
Trans& Translator();

// The text to show for a Czech message, caption or header text, in the
// program-wide translator's language.
std::string LocalizeText(std::string_view text);

}  // namespace ventrolla
