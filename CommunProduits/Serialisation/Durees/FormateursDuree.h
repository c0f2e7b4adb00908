#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Durees/Duree.h"
#include "CommunProduits/Serialisation/Resultats.h"

// The text forms of durations. Each formatter writes a duration and reads one back; reading never
// raises: it returns a TErreurChaineEnDuree with a French message and sets the duration to NaN.
// Texts of NaN and infinite durations are empty, except in the diagnostic form.

// 'Impossible de convertir en durée la chaîne "<text>".', then a space and the detail if any.
class TErreurChaineEnDuree : public TErreur {
 public:
  KZ_OBJET_SERIALISABLE(TErreurChaineEnDuree, TErreur)
  explicit TErreurChaineEnDuree(StringView AChaine, StringView ADetail = {});
  explicit TErreurChaineEnDuree(TCreationVirtuelle ACreation) : TErreur(ACreation) {}
};

class TCustomFormateurDuree {
 public:
  virtual ~TCustomFormateurDuree() = default;
  virtual String DureeEnChaine(TypeDuree ADuree) = 0;
  // Null on success; else the error, and ADuree NaN.
  virtual IPtr<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) = 0;
};

// "1h05" (minutes unit empty), "- 1h05" for a negative duration; hours grouped by thousands.
class TFormateurDureeEnHeuresEtMinutes : public TCustomFormateurDuree {
 public:
  TFormateurDureeEnHeuresEtMinutes(StringView AUniteHeures, StringView AUniteMinutes,
                                   StringView ASeparateurMilliers);
  String DureeEnChaine(TypeDuree ADuree) override;
  // "1h05", "(1h05)", "1 h 5", "- 1h05"; a bare number is minutes.
  IPtr<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) override;

 protected:
  String FUniteHeures;
  String FUniteMinutes;
  String FSeparateurMilliers;
  String FMasqueUnites;
  String FMasqueSeparateurMilliers;
};

// "1h 02mn 05s"; a bare number is seconds.
class TFormateurDureeEnHeuresEtMinutesEtSecondes : public TFormateurDureeEnHeuresEtMinutes {
 public:
  TFormateurDureeEnHeuresEtMinutesEtSecondes(StringView AUniteHeures, StringView AUniteMinutes,
                                             StringView AUniteSecondes,
                                             StringView ASeparateurMilliers);
  String DureeEnChaine(TypeDuree ADuree) override;
  IPtr<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) override;

 private:
  String FUniteSecondes;
};

// "1,50" for 90 minutes, in the user's locale.
class TFormateurDureeEnNombreDecimalDHeures : public TCustomFormateurDuree {
 public:
  explicit TFormateurDureeEnNombreDecimalDHeures(StringView ASeparateurMilliers);
  String DureeEnChaine(TypeDuree ADuree) override;
  IPtr<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) override;

 protected:
  String FSeparateurMilliers;
  String FMasqueSeparateurMilliers;
};

// The hundredths shown for real minutes: 61 minutes are "1,02" and read back as 61 minutes.
class TFormateurDureeEnHeuresEtCentiemes : public TFormateurDureeEnNombreDecimalDHeures {
 public:
  using TFormateurDureeEnNombreDecimalDHeures::TFormateurDureeEnNombreDecimalDHeures;
  String DureeEnChaine(TypeDuree ADuree) override;
  IPtr<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) override;
};

// The same without trailing zeros: "1,02", "1".
class TFormateurDureeEnHeuresEtCentiemesMinimise : public TFormateurDureeEnHeuresEtCentiemes {
 public:
  using TFormateurDureeEnHeuresEtCentiemes::TFormateurDureeEnHeuresEtCentiemes;
  String DureeEnChaine(TypeDuree ADuree) override;
};

// Counts of sequences of DureeSequence minutes: "2,00". A sequence of 0 minutes raises EZeroDivide
// when a text is asked.
class TFormateurDureeEnSequences : public TCustomFormateurDuree {
 public:
  int32_t DureeSequence = 0;
  String DureeEnChaine(TypeDuree ADuree) override;
  IPtr<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) override;
};

// Counts of places of DureePlace × NombrePlace minutes, as the sequences.
class TFormateurDureeEnPlaces : public TCustomFormateurDuree {
 public:
  int32_t DureePlace = 0;
  int32_t NombrePlace = 0;
  String DureeEnChaine(TypeDuree ADuree) override;
  IPtr<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) override;
};

// "1.5 soit 1 jour 12 heures", "NAN", "+ infini"; reads the number before the first space.
class TFormateurDureePourDebogage : public TCustomFormateurDuree {
 public:
  String DureeEnChaine(TypeDuree ADuree) override;
  IPtr<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) override;
};

// The integer part of a decimal text (ADecimal separating its fraction) split by ASeparateur into
// groups of three from the right; a leading minus stays with the first group.
String InsererSeparateurMilliers(StringView ATexte, StringView ASeparateur, char16_t ADecimal);
