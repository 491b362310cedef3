#pragma once

#include "core/notes/NoteRecord.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <span>

namespace rz {

// The comment the content server puts where the notes block belongs in the info page.
inline constexpr char16_t CalendarMarker[] = u"<!--QX_CALENDAR-->";

// Templates of the notes block: "%s" and "%d" are filled in order, "%%" yields one percent sign.
inline constexpr char16_t YearsSuffixTemplate[] = u" (%d)";
inline constexpr char16_t RowTemplate[]
    = u"<tr><td width=\"0%%\" valign=\"top\"><img border=\"0\" src=\"%s\" width=\"12\" height=\"12\" "
      u"alt=\"\"></td><td width=\"100%%\">%s<br><font class=\"c\" style=\"font-size: "
      u"7pt;\">%s</font></td></tr>";
inline constexpr char16_t BlockTemplate[] = u"<br><table border=\"0\" width=\"100%%\" align=\"center\" "
                                            u"cellspacing=\"0\" cellpadding=\"2\">%s</table>";

// Fills a template: each "%s" or "%d" takes the next field as it is (a field is never read as a
// template itself), "%%" gives "%"; a missing field leaves nothing.
QString fillTemplate(QStringView templ, std::initializer_list<QStringView> fields);

// The notes block for today: a row for every note whose month and day are today's (the year is
// not compared), in the order given, inside the block template; empty when no note falls on today.
// Titles and descriptions go into the markup escaped: they show as typed or imported, and markup in
// them never takes effect in the page.
// Icon paths stay relative: the page's own address resolves them on the server it came from.
QString renderNotesBlock(std::span<const NoteRecord> notes, QDate today);

} // namespace rz
