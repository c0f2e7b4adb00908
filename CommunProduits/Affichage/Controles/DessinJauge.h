#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/TypesProgression.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"

// One frame of the endless gauge, drawn from its inputs only: the animation thread calls it for
// every frame, the gauge for its still image. The theme values are resolved by the main thread
// beforehand (TCouleursJauge), so that drawing reads no process-wide state. Any thread, on a
// bitmap it owns.

using TImagesJauge = std::vector<std::unique_ptr<TBitmap>>;

// Theme colours and dpi-scaled sizes, taken on the main thread.
struct TCouleursJauge {
  TJeuxCouleurs Jeu;
  TColor Fond = clNone;
  TColor Rouge = clNone;
  TColor RougeClair = clNone;
  // ValeurSelonDPICourant(2): the light band at the top of each square.
  int32_t BandeCarre = 2;
  // ValeurSelonDPICourant(4): the thinnest ring.
  int32_t EpaisseurMin = 4;
  static TCouleursJauge Courantes(const TJeuxCouleurs& AJeu, TColor AFond);
};

// What moves from frame to frame.
struct TEtatAnimation {
  // An angle in degrees or an offset in pixels.
  int32_t Position = 0;
  int32_t Image = 0;
  bool Alternance = false;
};

struct TDonneesJauge {
  TProgressionAnimation Type = at3CarresAdmin;
  TProgressCaptions Legendes = 0;
  // Title and caption lines, drawn under the animation.
  String Texte;
  int32_t Min = 0;
  int32_t Max = 100;
  int32_t Valeur = 0;
  // Ticks of the start and of now; a negative start: none.
  int64_t Debut = -1;
  int64_t Maintenant = 0;
  // The frames of the image types; null or empty: none.
  const TImagesJauge* Images = nullptr;
};

// max(1, Trunc(cos 45 x (S - 2S div 7))): the side of the square inside the ring of a square S.
int32_t CoteImageInterieure(int32_t ACote);
// Degrees, -90 at the top: the position's share of the range, or the position itself when the
// range is empty.
int32_t AngleDePosition(int32_t AMin, int32_t AMax, int32_t APosition);
// The title line, when there is one, over the caption line.
String TexteTitreEtLegende(StringView ATitre, StringView ALegende);
// The caption lines; an empty text when the set is empty or nothing applies.
String TexteLegendesJauge(const TDonneesJauge& ADonnees, int32_t APositionAnimation);
// Milliseconds between frames of the type.
int32_t PeriodeImageJauge(TProgressionAnimation AType);

void DessinerJauge(TBitmap& ABitmap, const TDonneesJauge& ADonnees, const TCouleursJauge& ACouleurs,
                   TEtatAnimation& AEtat);

// The frames of the image types at the size the buffer gives them, each a picture resource or, when
// missing, the notification glyph centred on the background; none for the other types. Sets the
// buffer's font as the frames' layout measured it. Main thread (glyph drawing).
TImagesJauge ChargerSequenceJauge(TBitmap& ABuffer, TProgressionAnimation AType,
                                  bool AAvecLegende, TColor AFond);
