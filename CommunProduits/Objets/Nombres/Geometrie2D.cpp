#include "CommunProduits/Objets/Nombres/Geometrie2D.h"

void TDroite2D::ConstructFrom2Point(const TPoint2D& A, const TPoint2D& B) {
  FVecteur = B.Moins(A);
  FPoint = A;
}

void TDroite2D::SetVecteur(const TPoint2D* AVecteur) {
  if (AVecteur) FVecteur.Assign(*AVecteur);
}

void TDroite2D::SetPoint(const TPoint2D* APoint) {
  if (APoint) FPoint.Assign(*APoint);
}

bool TDroite2D::GetEquationForme(double& A, double& B, double& C) const {
  A = B = C = 0;
  if (FVecteur.EstVecteurNul()) return false;
  A = FVecteur.Y();
  B = -FVecteur.X();
  C = FVecteur.X() * FPoint.Y() - FPoint.X() * FVecteur.Y();
  return true;
}

bool TDroite2D::CalcXFromY(double AY, double& AX) const {
  double a, b, c;
  if (!GetEquationForme(a, b, c) || a == 0) return false;
  AX = -(b * AY + c) / a;
  return true;
}
