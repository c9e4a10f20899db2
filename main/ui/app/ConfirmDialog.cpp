#include "ui/app/ConfirmDialog.h"

#include "ui/desktop/AppInfo.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

bool ConfirmDialog::ask(const QString& title, const QString& text, const QString& button)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setWindowIcon(AppInfo::icon());
    box.setText(title);
    box.setInformativeText(text);
    // A WLAN's or a caller's name must never be read as markup or become a link. QMessageBox
    // offers a format for its main text only, so every label is set once all texts are in.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    QPushButton* action = box.addButton(button, QMessageBox::AcceptRole);
    box.addButton(u"Abbrechen"_s, QMessageBox::RejectRole);
    box.setDefaultButton(action);
    // A tray application has no window in front; the question must not hide behind others.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    return box.clickedButton() == action;
}
