#pragma once

/** A source of colour that varies over the drawn area (the linear gradient of
    SkGradientShader). Immutable once made; shared by reference count. */

#include "SkRefCnt.h"

class SkShader : public SkRefCnt
{
protected:
    SkShader() = default;
};
