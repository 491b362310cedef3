#pragma once

#include <QByteArrayView>
#include <cstdio>

namespace rz {

// Writes bytes to a C stream (standard output, standard error) and flushes it. False when they did
// not all get there (a full disk, a closed pipe), errno telling why: a command whose output went
// nowhere has not done its work.
bool writeAndFlush(std::FILE *stream, QByteArrayView bytes);

} // namespace rz
