#include "controls/TranslateForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace ventrolla {

namespace {

// One text of one control, as it stood before the translation began.
struct ControlText {
    QPointer<QObject> control;
    const char* property;
    QString text;
};

bool HasProperty(const QObject* object, const char* name)
{
    return object->metaObject()->indexOfProperty(name) >= 0 || object->dynamicPropertyNames().contains(name);
}

// The property that holds the control's caption, or none.
const char* CaptionProperty(const QObject* control)
{
    if (HasProperty(control, "Caption"))
        return "Caption";
    if (qobject_cast<const QAction*>(control) || qobject_cast<const QLabel*>(control) ||
        qobject_cast<const QAbstractButton*>(control))
        return "text";
    if (qobject_cast<const QMenu*>(control) || qobject_cast<const QGroupBox*>(control))
        return "title";
    return nullptr;
}

// An action shows its text as its tooltip when it was given none; such a
// tooltip is not a text of its own.
bool HasOwnToolTip(const QObject* control)
{
    const auto* action = qobject_cast<const QAction*>(control);
    if (!action)
        return qobject_cast<const QWidget*>(control) != nullptr || HasProperty(control, "toolTip");
    QAction plain;
    plain.setText(action->text());
    return action->toolTip() != plain.toolTip();
}

void Collect(QObject* control, QSet<QObject*>& seen, std::vector<QObject*>& order)
{
    if (seen.contains(control))
        return;
    seen.insert(control);
    order.push_back(control);
    for (QObject* child : control->children())
        Collect(child, seen, order);
    // Actions placed on a widget but owned elsewhere (menu items made by the window).
    if (auto* widget = qobject_cast<QWidget*>(control))
        for (QAction* action : widget->actions())
            Collect(action, seen, order);
}

void Snapshot(QObject* control, const char* property, std::vector<ControlText>& texts)
{
    const QVariant value = control->property(property);
    if (!value.isValid() || !value.canConvert<QString>())
        return;
    const QString text = value.toString();
    if (!text.isEmpty())
        texts.push_back({control, property, text});
}

}  // namespace

void TranslateForm(QWidget* frm, Trans& trans)
{
    if (!frm || !trans.BeginFormTranslation())
        return;

    const auto translate = [&](const QString& text) {
        return QString::fromStdString(trans.TranslateFormText(text.toStdString()));
    };

    const QString title = frm->windowTitle();
    if (!title.isEmpty()) {
        const QString shown = translate(title);
        if (shown != title)
            frm->setWindowTitle(shown);
    }

    // All texts are taken before any is changed: a menu's title and its menu
    // action's text are one text, and must both be looked up in Czech.
    QSet<QObject*> seen{frm};
    std::vector<QObject*> order;
    for (QObject* child : frm->children())
        Collect(child, seen, order);
    for (QAction* action : frm->actions())
        Collect(action, seen, order);

    std::vector<ControlText> texts;
    for (QObject* control : order) {
        if (const char* caption = CaptionProperty(control))
            Snapshot(control, caption, texts);
        if (HasOwnToolTip(control))
            Snapshot(control, "toolTip", texts);
    }

    for (const ControlText& item : texts) {
        if (!item.control)
            continue;
        const QString shown = translate(item.text);
        if (shown != item.text)
            item.control->setProperty(item.property, shown);
    }
}

}  // namespace ventrolla
