#pragma once

#include "PageTestDoubles.h"

#include <QWidget>

using CFakeFrame = CFakeKeyPlayHost<QWidget>;
