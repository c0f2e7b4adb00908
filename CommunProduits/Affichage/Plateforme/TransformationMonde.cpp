/*
 * Keeps a canvas's world transform and graphics mode in the state returned by its Etat(),
 * converting between the floats of XFORM and a QTransform. SetGraphicsMode has to select
 * GM_ADVANCED first, since setting or modifying the transform fails in the other mode, while
 * reading it works in both. A null canvas gives 0 or false throughout.
 */
#include "CommunProduits/Affichage/Plateforme/TransformationMonde.h"

#include <QTransform>

#include <utility>

#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"

namespace {

QTransform EnQTransform(const XFORM& A) {
  return QTransform(A.eM11, A.eM12, A.eM21, A.eM22, A.eDx, A.eDy);
}

}  // namespace

int SetGraphicsMode(HDC ADc, int AMode) {
  if (!ADc || (AMode != GM_COMPATIBLE && AMode != GM_ADVANCED)) return 0;
  TEtatGdi& etat = ADc->Etat();
  // The transform has to be reset before leaving the advanced mode, as ModifyWorldTransform
  // refuses to do it afterwards.
  if (AMode == GM_COMPATIBLE && !etat.Monde.isIdentity()) return 0;
  return std::exchange(etat.ModeGraphique, AMode);
}

int GetGraphicsMode(HDC ADc) { return ADc ? ADc->Etat().ModeGraphique : 0; }

int SetMapMode(HDC ADc, int AMode) { return ADc && AMode == MM_TEXT ? MM_TEXT : 0; }

int GetMapMode(HDC ADc) { return ADc ? MM_TEXT : 0; }

bool SetWorldTransform(HDC ADc, const XFORM* ATransformation) {
  if (!ADc || !ATransformation || ADc->Etat().ModeGraphique != GM_ADVANCED) return false;
  ADc->Etat().Monde = EnQTransform(*ATransformation);
  return true;
}

bool ModifyWorldTransform(HDC ADc, const XFORM* ATransformation, uint32_t AMode) {
  if (!ADc || ADc->Etat().ModeGraphique != GM_ADVANCED) return false;
  QTransform& monde = ADc->Etat().Monde;
  switch (AMode) {
    case MWT_IDENTITY:
      monde.reset();
      return true;
    case MWT_LEFTMULTIPLY:
      if (!ATransformation) return false;
      // The left factor acts first: a scale by 2 on the left of a shift by 10 takes x = 3 to 16,
      // on the right to 26.
      monde = EnQTransform(*ATransformation) * monde;
      return true;
    case MWT_RIGHTMULTIPLY:
      if (!ATransformation) return false;
      monde = monde * EnQTransform(*ATransformation);
      return true;
  }
  return false;
}

bool GetWorldTransform(HDC ADc, XFORM* ATransformation) {
  if (!ADc || !ATransformation) return false;
  const QTransform& monde = ADc->Etat().Monde;
  *ATransformation = {static_cast<float>(monde.m11()), static_cast<float>(monde.m12()),
                      static_cast<float>(monde.m21()), static_cast<float>(monde.m22()),
                      static_cast<float>(monde.dx()),  static_cast<float>(monde.dy())};
  return true;
}
