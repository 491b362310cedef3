#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <mutex>

namespace rz::server {

// One sign of the zodiac and the first day of its part of the year.
struct ZodiacSign
{
    QString name; // Polish, as the fortune file names it
    int month = 0;
    int day = 0;
};

// The twelve signs from "Baran" on, with the dates of the fortune file "znaki_zodiaku".
const QList<ZodiacSign> &zodiacSigns();
// The index in zodiacSigns() of the sign of a birth date.
int zodiacSignOf(QDate born);
// "21 marca – 20 kwietnia": the days of a sign.
QString zodiacSignDays(int sign);

// The texts of the signs from a fortune file made of one entry per sign: the sign's name, its days
// and planet, then its description. Read at the first use; thread-safe. Of a sign given twice the
// longer text counts (Debian's file holds a copy cut short). Paragraphs that list people born under
// the sign are left out (they name real people, one with an address).
class ZodiacTexts final
{
public:
    explicit ZodiacTexts(QString path);

    static QString defaultPath();

    struct Text
    {
        QString planet; // empty when the file gives none
        QStringList paragraphs; // empty when the file has no entry for the sign
    };
    Text text(int sign) const;

private:
    void load() const;

    QString m_path;
    mutable std::once_flag m_loaded;
    mutable QList<Text> m_texts;
};

// The value of a biorhythm cycle of periodDays on a day, -1 to 1: sin(2 pi t / period) with t the
// days since the birth.
double biorhythm(QDate born, QDate day, int periodDays);

// The horoscope block of the info page: the sign with its text, and the biorhythm of the days from
// a week before today to two weeks after as an inline SVG picture with today marked and a legend.
QString horoscopeHtml(QDate born, QDate today, const ZodiacTexts &texts);
// Only the picture.
QString biorhythmSvg(QDate born, QDate today);

} // namespace rz::server
