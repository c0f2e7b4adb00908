#pragma once

#include <memory>
#include <vector>

#include "relay/base/Parametres/CustomArray.h"

// An array of strings in the locale's order, case ignored (mode 1 descending). Positions are
// 0-based; positions outside the elements are ignored.
class TArrayOfString : public TCustomArray {
 public:
  KZ_CLASSE(TArrayOfString, TCustomArray)
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return DeclarerMetaInfoClasse(); }
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() {
    return DeclarerMetaInfoArray<TArrayOfString>();
  }

  explicit TArrayOfString(TCreationVirtuelle ACreation = TCreationVirtuelle{false},
                          int32_t ATaille = 0, int32_t AIncrementTaille = 100)
      : TCustomArray(ACreation, ATaille, AIncrementTaille) {}
  ~TArrayOfString() override { Vider(); }

  int32_t GetNombreElements() const override { return static_cast<int32_t>(FElements.size()); }
  void SetNombreElements(int32_t ANombre) override;

  // The empty string outside the elements.
  String GetElement(int32_t APosition) const;
  // Nothing on an array kept sorted.
  void SetElement(int32_t APosition, const String& AValeur);
  // At 0..count; nothing on an array kept sorted.
  void Inserer(const String& AValeur, int32_t APosition);
  // The position of the value: appended, or on an array kept sorted, at its place (the position
  // already holding it when duplicates are refused).
  int32_t Ajouter(const String& AValeur);
  // Removes up to ANombre elements equal to AValeur (-1: all); the number removed.
  int32_t SupprimerValeur(const String& AValeur, int32_t ANombre);
  bool SupprimerToutes(const String& AValeur) { return SupprimerValeur(AValeur, -1) > 0; }
  bool Rechercher(const String& AValeur, int32_t& APosition, int32_t ADebut, bool AVersAvant) {
    return RechercherAvecMode(AValeur, GetModeComparaison(), GetParamComparaison(), APosition,
                              ADebut, AVersAvant);
  }
  // Binary when the array is sorted in AMode and AParamComparaison (compared by identity); found
  // or not, APosition ends where the value is or would be inserted in the direction searched.
  bool RechercherAvecMode(const String& AValeur, int32_t AMode, IInterface* AParamComparaison,
                          int32_t& APosition, int32_t ADebut, bool AVersAvant);

  void LibererElement(int32_t APosition) override;
  int8_t ComparerElements(int32_t APosition1, int32_t APosition2, int32_t AMode) override;
  void SerialiserElement(int32_t APosition, IFormatter& AFormateur,
                         TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserElement(int32_t APosition, IFormatter& AFormateur,
                           TypeClasseFormatSerialisation AFormat) override;
  void Supprimer(int32_t APosition) override;
  bool EstValeurNulle(int32_t APosition) override;
  // A source of another class raises EInvalidCast (the three of them).
  void Assigner(TCustomArray& ASource) override;
  void AjouterTableau(TCustomArray& ASource) override;
  void RetirerTableau(TCustomArray& ASource) override;
  void Echanger(int32_t APosition1, int32_t APosition2) override;
  void Deplacer(int32_t ADepuis, int32_t AVers) override;

  void GetElementDansParametre(int32_t APosition, ICustomParametre* AParametre) override;
  void SetElementDepuisParametre(int32_t APosition, ICustomParametre* AParametre) override;
  void InsererDepuisParametre(ICustomParametre* AParametre, int32_t APosition) override;
  int32_t AjouterDepuisParametre(ICustomParametre* AParametre) override;
  int32_t SupprimerValeurDepuisParametre(ICustomParametre* AParametre, int32_t ANombre) override;
  bool RechercherDepuisParametre(ICustomParametre* AParametre, int32_t AMode,
                                 IInterface* AParamComparaison, int32_t& APosition, int32_t ADebut,
                                 bool AVersAvant) override;

  static IPtr<IMetaInfo> DeclarerMetaInfoTypeElements() {
    return TMethodesString::DeclarerMetaInfo();
  }

 protected:
  // A string's length.
  uint64_t OctetsMinimumElement() const override { return 4; }

 private:
  bool DansElements(int32_t APosition) const {
    return APosition >= 0 && APosition < GetNombreElements();
  }
  void InsererA(const String& AValeur, int32_t APosition);

  std::vector<String> FElements;
};

// Walks an array from its first element; the array is not owned and must outlive it.
class TIterateurArrayOfString {
 public:
  explicit TIterateurArrayOfString(const TArrayOfString& ATableau) : FTableau(ATableau) {}

  bool MoveNext() { return ++FIndiceCourant < FTableau.GetNombreElements(); }
  String GetCurrent() const { return FTableau.GetElement(FIndiceCourant); }

 private:
  const TArrayOfString& FTableau;
  int32_t FIndiceCourant = -1;
};
