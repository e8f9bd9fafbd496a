/*
 * A modal password prompt for a locked document. At OK the typed text is converted to code-page
 * bytes and compared with m_expected. A wrong password shows an error and returns without
 * accepting, so the dialog stays open for another try.
 */
#include "shell/unlockdocumentdialog.h"

#include "platform/codepage.h"
#include "platform/uiservices.h"
#include "shell/codepagevalidator.h"
#include "shell/lockdocumentdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CUnlockDocumentDialog::CUnlockDocumentDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Unlock document"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    // The validator is parented to the field, so it is deleted together with the field.
    m_password->setValidator(new CCodePageValidator(m_password));
    // As many characters as the lock dialog took: what was typed there
    // whole, and cut there, is typed here the same.
    m_password->setMaxLength(CLockDocumentDialog::kMaxPassword);
    auto* label = new QLabel(QStringLiteral("Password"), this);
    label->setBuddy(m_password);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_password);
    layout->addWidget(buttons);
    // Tab goes from the password straight to the buttons, and the field holds the focus when the
    // dialog opens.
    setTabOrder(m_password, buttons);
    m_password->setFocus();
}

void CUnlockDocumentDialog::accept()
{
    // The comparison uses the converted bytes, not the Unicode text, so two texts are equal here
    // only if they convert to the same bytes.
    if (codepage::FromUnicode(m_password->text()) != m_expected) {
        ShowUserMessage("Bad password", "Error", MessageIcon::Error);
        return;
    }
    QDialog::accept();
}
