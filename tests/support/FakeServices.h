/*
 * Stands in for the platform services with in-memory objects, so code under test touches no real
 * clock, settings, processes or browser. A test sets public fields to choose what a fake returns
 * or whether it refuses, runs the code, then reads back what the fake recorded. FakePlatform
 * builds the service fakes and puts them into a PlatformServices for the code under test, keeping
 * typed pointers to the same objects for the test. FakeMessageBoxes is not among them and has to
 * be passed separately.
 */
#pragma once

#include "core/platform/MessageBoxes.h"
#include "core/platform/PlatformServices.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace rz::test {

// Time stands still between calls of set(), so results that depend on the date can be repeated.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(9, 0)))
        : m_now(std::move(now))
    {
    }
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }

private:
    QDateTime m_now;
};

// A settings store in memory; every call is logged so tests can check the order of the steps.
class FakeSettingsStore final : public SettingsStore
{
public:
    std::optional<QByteArray> read() override
    {
        log << QStringLiteral("read");
        return value;
    }
    bool write(const QByteArray &bytes) override
    {
        // Logged before the writable check, so a refused write shows in the log but changes
        // neither value nor writes: one refused and one accepted write leave two "write" entries
        // and writes at 1.
        log << QStringLiteral("write");
        if (!writable)
            return false;
        value = bytes;
        ++writes;
        return true;
    }
    bool remove() override
    {
        log << QStringLiteral("remove");
        value.reset();
        return true;
    }

    // Empty until a test fills it or a write succeeds, which read() reports as nullopt.
    std::optional<QByteArray> value;
    bool writable = true;
    int writes = 0;
    QStringList log;
};

class FakeAutostart final : public AutostartEntry
{
public:
    bool setCommand(const QString &program, const QStringList &arguments) override
    {
        // A refusal comes before any assignment, so an earlier entry stays whole.
        if (!writable)
            return false;
        present = true;
        this->program = program;
        this->arguments = arguments;
        return true;
    }
    bool remove() override
    {
        present = false;
        program.clear();
        arguments.clear();
        return writable;
    }

    bool present = false;
    bool writable = true;
    QString program;
    QStringList arguments;
};

class FakeNavigationSound final : public NavigationSound
{
public:
    QString read() override { return value; }
    bool write(const QString &v) override
    {
        // Keeps refused attempts too, unlike the counter of the same name in FakeSettingsStore;
        // value changes only on success.
        writes << v;
        if (!writable)
            return false;
        value = v;
        return true;
    }
    QString value;
    QStringList writes;
    bool writable = true;
};

// Records terminations and starts in one list, in order: "terminate NAME", "start PROGRAM ARGS".
class FakeProcesses final : public Processes
{
public:
    bool terminateByName(const QString &name) override
    {
        calls << QStringLiteral("terminate ") + name;
        return true;
    }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        // Joined with single spaces, so argument boundaries are lost: {"a b"} and {"a", "b"}
        // record the same text. The call is recorded even when startable is false.
        calls << (QStringList { QStringLiteral("start"), program } + arguments).join(u' ');
        return startable;
    }
    QStringList calls;
    bool startable = true;
};

class FakeMachineFacts final : public MachineFacts
{
public:
    QByteArray productId() const override { return id; }
    QString hostName() const override { return host; }
    qint64 systemVolumeSize() const override { return size; }
    QString userName() const override { return user; }
    int versionMajor() const override { return major; }
    int versionMinor() const override { return minor; }

    QByteArray id = "0123456789abcdef0123456789abcdef";
    QString host = QStringLiteral("stacja");
    qint64 size = 500107862016;
    QString user = QStringLiteral("ania");
    int major = 6;
    int minor = 1;
};

class FakeUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

// Answers every box with a fixed answer (or from answerFor) and records what was shown.
class FakeFileTypes final : public FileTypeRegistration
{
public:
    void registerFileType(const FileTypeInfo &type) override { registered << type.extension; }
    QStringList registered;
};

class FakeMessageBoxes final : public MessageBoxes
{
public:
    struct Shown
    {
        QString text;
        QString caption;
        MessageIcon icon;
        MessageButtons buttons;
    };
    MessageAnswer show(const QString &text, const QString &caption, MessageIcon icon, MessageButtons buttons,
        QWidget *) override
    {
        // Recorded before the answer is chosen, so answerFor already finds the current box last in
        // shown.
        shown.append({ text, caption, icon, buttons });
        if (answerFor)
            return answerFor(text);
        // The answer field counts only for yes/no boxes; others get Ok. When answerFor is set it
        // decides for both kinds.
        return buttons == MessageButtons::YesNo ? answer : MessageAnswer::Ok;
    }
    QList<Shown> shown;
    MessageAnswer answer = MessageAnswer::Yes;
    std::function<MessageAnswer(const QString &)> answerFor;
};

// Fakes of every platform service, with typed access to each.
struct FakePlatform
{
    // Each reset() hands the new fake to services, which owns it from then on. The raw pointers
    // only borrow: they must not be deleted, and dangle once services replaces or destroys the
    // object.
    FakePlatform()
    {
        services.clock.reset(clock = new FakeClock);
        services.settingsStore.reset(store = new FakeSettingsStore);
        services.autostart.reset(autostart = new FakeAutostart);
        services.navigationSound.reset(sound = new FakeNavigationSound);
        services.processes.reset(processes = new FakeProcesses);
        services.machineFacts.reset(facts = new FakeMachineFacts);
        services.urlOpener.reset(opener = new FakeUrlOpener);
        services.fileTypes.reset(fileTypes = new FakeFileTypes);
    }
    PlatformServices services;
    FakeClock *clock;
    FakeSettingsStore *store;
    FakeAutostart *autostart;
    FakeNavigationSound *sound;
    FakeProcesses *processes;
    FakeMachineFacts *facts;
    FakeUrlOpener *opener;
    FakeFileTypes *fileTypes;
};

} // namespace rz::test
