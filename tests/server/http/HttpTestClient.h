#pragma once

#include <QByteArray>

namespace rz::test {

// A blocking HTTP client on 127.0.0.1 with a time limit of 5 s on every read, so a test that goes
// wrong fails instead of hanging. It sends bytes as given, so tests can send what no library would.
class Client final
{
public:
    explicit Client(quint16 port);
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    bool connected() const { return m_connected; }
    int fd() const { return m_fd; }

    bool send(const QByteArray &bytes);
    // One whole answer: the head, and as many body bytes as Content-Length says (none for a HEAD).
    // Empty when the connection ended or the time ran out first.
    QByteArray answer(bool head = false);
    // Sends "METHOD TARGET HTTP/1.1" with the Host field and reads the answer.
    QByteArray get(const QByteArray &target, const QByteArray &host, const QByteArray &method = "GET");
    // True when the server closed the connection before the read time limit.
    bool closedByServer();

private:
    bool readMore();

    int m_fd = -1;
    bool m_connected = false;
    QByteArray m_buffer;
};

int statusOf(const QByteArray &answer);
QByteArray bodyOf(const QByteArray &answer);
QByteArray headerOf(const QByteArray &answer, const QByteArray &name);

} // namespace rz::test
