#pragma once

#include <QStringList>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;

namespace rz {

// The configuration page "Serwery": up to three content servers, tried in order, each as
// "host[:port][/path]" or an http:// or https:// address; no server named means the program's
// local content. What is typed is checked as it is typed; the page shows it and gives it back, the
// main window saves it when the configuration is confirmed.
class ServersPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServersPage)

public:
    static constexpr int Fields = 3;

    explicit ServersPage(QWidget *parent = nullptr);
    ~ServersPage() override;

    // Shows the named servers (the first three) and whether ROZBUDZIK_SERVERS stands in for them.
    void fill(const QStringList &named, bool environmentOverrides);
    // The addresses typed, in order, blanks around them and empty fields left out.
    QStringList servers() const;
    // The first field whose text is no server address, -1 when every field is one or empty.
    int firstInvalid() const;
    // Puts the keyboard focus into a field, its text selected.
    void focusField(int field);

private:
    // Marks the fields whose text is no address and says which.
    void edServerChange();

    std::array<QLineEdit *, Fields> m_fields {};
    QLabel *m_problem;
    bool m_environmentOverrides = false;
};

} // namespace rz
