/*
 * Lets the user type server addresses and checks them on every change. fill puts texts into the
 * fields, each change runs edServerChange, and servers and firstInvalid read the fields afresh, so
 * no separate copy of the addresses is kept. An invalid address is only marked, not blocked:
 * servers returns it as well, so a caller that wants valid ones asks firstInvalid first and can
 * hand the result to focusField.
 */
#include "gui/config/ServersPage.h"

#include "core/app/ServerChoice.h"
#include "gui/config/ConfigControls.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QLabel>
#include <QLineEdit>

namespace rz {

namespace {

constexpr int FieldLeft = 28;
// Field i stands at FieldTop + i * FieldStep, so the third is at 32 + 2 * 26 = 84. The hint
// follows at 32 + 3 * 26 + 4 = 114 and ends at 158, just above the problem text at its fixed 164.
// More fields or a larger step need that number changed too.
constexpr int FieldTop = 32;
constexpr int FieldStep = 26;
constexpr int FieldWidth = 300;
constexpr int TextWidth = 340;
const QColor ProblemColour(170, 0, 0);

} // namespace

ServersPage::ServersPage(QWidget *parent)
    : QWidget(parent)
    , m_problem(new QLabel(this))
{
    auto *title = new QLabel(QStringLiteral("Serwery z treścią (próbowane po kolei):"), this);
    title->setObjectName(QStringLiteral("lbServers"));
    title->move(10, 10);
    title->adjustSize();
    for (int i = 0; i < Fields; ++i) {
        const int top = FieldTop + i * FieldStep;
        auto *number = new QLabel(QStringLiteral("%1.").arg(i + 1), this);
        number->move(10, top + 3);
        number->adjustSize();
        QLineEdit *field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("edServer%1").arg(i + 1));
        field->setGeometry(FieldLeft, top, FieldWidth, ControlHeight + 4);
        field->setAccessibleName(QStringLiteral("Serwer %1").arg(i + 1));
        connect(field, &QLineEdit::textChanged, this, &ServersPage::edServerChange);
        m_fields[size_t(i)] = field;
    }
    // A placeholder is not part of the field's text, so it is neither checked nor returned by
    // servers().
    m_fields[0]->setPlaceholderText(QStringLiteral("np. tresci.example.pl:8080/rozbudzik/"));

    auto *hint
        = new QLabel(QStringLiteral("Adres: nazwa serwera[:port][/ścieżka] albo adres zaczynający się "
                                    "od http:// lub https:// (połączenie szyfrowane). Gdy żadne pole "
                                    "nie jest wypełnione, program sam przygotowuje treść na tym komputerze."),
            this);
    hint->setObjectName(QStringLiteral("lbServersHint"));
    hint->setWordWrap(true);
    hint->setGeometry(10, FieldTop + Fields * FieldStep + 4, TextWidth, 44);
    setTextColor(hint, Qt::gray);

    m_problem->setObjectName(QStringLiteral("lbServersProblem"));
    m_problem->setWordWrap(true);
    m_problem->setGeometry(10, 164, TextWidth, 40);
}

ServersPage::~ServersPage() = default;

void ServersPage::fill(const QStringList &named, bool environmentOverrides)
{
    // Set before the texts, because each setText that changes a field runs edServerChange, which
    // reads this flag.
    m_environmentOverrides = environmentOverrides;
    for (int i = 0; i < Fields; ++i)
        m_fields[size_t(i)]->setText(i < named.size() ? named.at(i) : QString());
    // setText sends no signal when the text stays the same. Without this call a change of the flag
    // alone, for example with all fields empty, would not reach the problem text.
    edServerChange();
}

QStringList ServersPage::servers() const
{
    QStringList addresses;
    // Empty fields close up: "alpha", blank, "beta" gives two entries, so a position in the result
    // is not a field number.
    for (const QLineEdit *field : m_fields) {
        const QString address = field->text().trimmed();
        if (!address.isEmpty())
            addresses << address;
    }
    return addresses;
}

int ServersPage::firstInvalid() const
{
    for (int i = 0; i < Fields; ++i) {
        const QString text = m_fields[size_t(i)]->text();
        // The same test as in edServerChange. The two must stay alike, so that the field found
        // here is one the user sees marked.
        if (!text.trimmed().isEmpty() && !serverRootFromAddress(text))
            return i;
    }
    return -1;
}

void ServersPage::focusField(int field)
{
    // Out-of-range numbers are ignored, so the -1 of firstInvalid can be passed on directly.
    if (field < 0 || field >= Fields)
        return;
    m_fields[size_t(field)]->setFocus(Qt::OtherFocusReason);
    m_fields[size_t(field)]->selectAll();
}

void ServersPage::edServerChange()
{
    QStringList wrong;
    for (int i = 0; i < Fields; ++i) {
        QLineEdit *field = m_fields[size_t(i)];
        const bool bad = !field->text().trimmed().isEmpty() && !serverRootFromAddress(field->text());
        // The normal colour comes from the page's palette, since the field's own may still hold
        // the problem colour from the last check.
        setTextColor(field, bad ? ProblemColour : palette().color(QPalette::Text));
        // Gives screen readers what the colour alone tells sighted users; an empty text takes it
        // back once the address is valid.
        field->setAccessibleDescription(bad ? QStringLiteral("Niepoprawny adres serwera") : QString());
        if (bad)
            wrong << QString::number(i + 1);
    }
    // Wrong addresses take precedence over the notice about the environment variable, as there is
    // one label for both. With fields 1 and 3 wrong it names "1, 3" in the plural form.
    if (!wrong.isEmpty()) {
        m_problem->setText(wrong.size() == 1
                ? QStringLiteral("Adres serwera %1 jest niepoprawny.").arg(wrong.first())
                : QStringLiteral("Adresy serwerów %1 są niepoprawne.").arg(wrong.join(QStringLiteral(", "))));
        setTextColor(m_problem, ProblemColour);
    } else if (m_environmentOverrides) {
        m_problem->setText(QStringLiteral("Teraz obowiązują serwery ze zmiennej ROZBUDZIK_SERVERS; "
                                          "te adresy zostaną użyte bez niej."));
        setTextColor(m_problem, Qt::gray);
    } else {
        m_problem->clear();
    }
}

} // namespace rz
