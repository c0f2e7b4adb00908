#pragma once

// Points, vectors and straight lines of the plane, for charts.

enum class TypeSensRotation { srHoraire, srTrigonometrique, srAucun };

class TPoint2D {
 public:
  TPoint2D() = default;
  TPoint2D(double AX, double AY) : FCoordonnees{AX, AY} {}

  double& operator[](int AIndex) { return FCoordonnees[AIndex]; }
  double operator[](int AIndex) const { return FCoordonnees[AIndex]; }
  double X() const { return FCoordonnees[0]; }
  double Y() const { return FCoordonnees[1]; }

  void Assign(const TPoint2D& APoint) { *this = APoint; }
  // This point minus the other, coordinate by coordinate.
  TPoint2D Moins(const TPoint2D& APoint) const { return {X() - APoint.X(), Y() - APoint.Y()}; }
  void SetNull() { *this = {}; }
  // Both coordinates 0 (a NaN is not).
  bool EstVecteurNul() const { return X() == 0 && Y() == 0; }

 private:
  double FCoordonnees[2] = {0, 0};
};

// A line through FPoint with the direction FVecteur.
class TDroite2D {
 public:
  void ConstructFrom2Point(const TPoint2D& A, const TPoint2D& B);
  void SetVecteur(const TPoint2D* AVecteur);  // null is ignored
  void SetPoint(const TPoint2D* APoint);      // null is ignored
  const TPoint2D& Vecteur() const { return FVecteur; }
  const TPoint2D& Point() const { return FPoint; }

  // a·x + b·y + c = 0; false, and a = b = c = 0, for a null direction.
  bool GetEquationForme(double& A, double& B, double& C) const;
  // False without an equation or for a horizontal line.
  bool CalcXFromY(double AY, double& AX) const;

 private:
  TPoint2D FPoint;
  TPoint2D FVecteur;
};
