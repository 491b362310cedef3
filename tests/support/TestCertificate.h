#pragma once

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace rz::test {

// A self-signed certificate with its key, made by openssl for one test run: what a server on the
// loopback shows, trusted by nobody unless a test adds it. Its names are those of a server on
// 127.0.0.1 unless others are given (openssl's subjectAltName form).
struct TestCertificate
{
    QSslCertificate certificate;
    QSslKey key;

    // The server's side of TLS with this certificate.
    QSslConfiguration serverConfiguration() const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        return configuration;
    }
};

// Nothing when openssl cannot make one.
inline std::optional<TestCertificate> makeTestCertificate(
    const QString &names = QStringLiteral("IP:127.0.0.1,DNS:localhost"))
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return std::nullopt;
    const QString keyFile = dir.filePath(QStringLiteral("key.pem"));
    const QString certificateFile = dir.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"),
            certificateFile, QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
            QStringLiteral("/CN=Rozbudzik test"), QStringLiteral("-addext"),
            QStringLiteral("subjectAltName=") + names });
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0)
        return std::nullopt;
    QFile keyText(keyFile);
    QFile certificateText(certificateFile);
    if (!keyText.open(QIODevice::ReadOnly) || !certificateText.open(QIODevice::ReadOnly))
        return std::nullopt;
    TestCertificate made { QSslCertificate(certificateText.readAll()), QSslKey(keyText.readAll(), QSsl::Ec) };
    if (made.certificate.isNull() || made.key.isNull())
        return std::nullopt;
    return made;
}

// Trusts a certificate as an authority for the lifetime of the object, in the configuration every
// new socket starts from; the old one comes back after.
class ScopedTrust final
{
public:
    explicit ScopedTrust(const QSslCertificate &certificate)
        : m_saved(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = m_saved;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~ScopedTrust() { QSslConfiguration::setDefaultConfiguration(m_saved); }
    ScopedTrust(const ScopedTrust &) = delete;
    ScopedTrust &operator=(const ScopedTrust &) = delete;

private:
    QSslConfiguration m_saved;
};

} // namespace rz::test
