#pragma once

#include <cstdint>

// The kinds of progress animation and the captions drawn under them, shared by the wait windows'
// gauge and the skins that choose its animation.

enum TProgressionAnimation : uint8_t {
  at3CarresAdmin,
  atRotate,
  atAlternate,
  atSpeedVariation,
  atComboPapillon,
  atComboAbeille,
  atCarreVesk
};

enum TProgressCaption : uint8_t { pcPerCent, pcElapsed, pcMinMax };
// A set of TProgressCaption, one bit each.
using TProgressCaptions = uint8_t;

constexpr TProgressCaptions LegendeProgression(TProgressCaption ALegende) {
  return static_cast<TProgressCaptions>(1u << ALegende);
}
constexpr bool ContientLegende(TProgressCaptions ALegendes, TProgressCaption ALegende) {
  return (ALegendes & LegendeProgression(ALegende)) != 0;
}
