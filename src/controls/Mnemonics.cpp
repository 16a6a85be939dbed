#include "controls/Mnemonics.h"

#include <QAction>
#include <QKeySequence>
#include <QSet>
#include <QString>

#include <optional>

namespace ventrolla {

namespace {

// The key an ampersand in `text` marks, lower case; none when it marks none.
std::optional<QChar> MarkedKey(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        // Qt underlines only what follows; a letter or digit is a mnemonic.
        if (text[i + 1].isLetterOrNumber())
            return text[i + 1].toLower();
    }
    return std::nullopt;
}

// Where the mnemonic of `text` should go, given the keys taken; -1 when every letter is taken.
qsizetype ChooseLetter(const QString& text, const QSet<QChar>& taken)
{
    const auto usable = [&](qsizetype i, bool ascii) {
        const QChar c = text[i];
        return c.isLetterOrNumber() && (!ascii || c.unicode() < 128) && !taken.contains(c.toLower());
    };
    for (const bool ascii : {true, false}) {
        for (qsizetype i = 0; i < text.size(); ++i)
            if ((i == 0 || !text[i - 1].isLetterOrNumber()) && usable(i, ascii))
                return i;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (usable(i, ascii))
                return i;
    }
    return -1;
}

}  // namespace

void AssignMnemonics(const QList<QAction*>& group)
{
    QSet<QChar> taken;
    QList<QAction*> open;
    for (QAction* action : group) {
        if (const auto key = MarkedKey(action->text()))
            taken.insert(*key);
        else
            open.append(action);
    }
    for (QAction* action : open) {
        QString text = action->text();
        const qsizetype at = ChooseLetter(text, taken);
        text.replace('&', QStringLiteral("&&"));
        if (at < 0)
            continue;
        // Each literal "&" before the letter became two characters.
        const qsizetype shift = action->text().left(at).count('&');
        taken.insert(text[at + shift].toLower());
        text.insert(at + shift, '&');
        action->setText(text);
    }
}

}  // namespace ventrolla
