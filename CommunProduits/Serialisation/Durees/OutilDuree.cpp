#include "CommunProduits/Serialisation/Durees/OutilDuree.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Objets/Nombres/KzDouble.h"
#include "CommunProduits/Objets/Nombres/Mathematique.h"
#include "CommunProduits/Objets/Temps/Heures.h"

namespace {

int32_t Saturer32(int64_t AValeur) {
  return static_cast<int32_t>(std::clamp<int64_t>(AValeur, INT32_MIN, INT32_MAX));
}

String SeparateurMilliersUtilisateur() {
  return String(1, ParametresRegionaux().SeparateurMilliers);
}

template <class F, class... A>
F& Creer(std::unique_ptr<F>& AFormateur, A&&... AArguments) {
  if (!AFormateur) AFormateur = std::make_unique<F>(std::forward<A>(AArguments)...);
  return *AFormateur;
}

}  // namespace

TOutilDuree::TOutilDuree() : TImplemente(true) {}

TOutilDuree::~TOutilDuree() = default;

TFormateurDureeEnHeuresEtMinutes& TOutilDuree::HeuresMinutes() {
  return Creer(FHeuresMinutes, TCustomTime::SeparateurHeure, u"", SeparateurMilliersUtilisateur());
}

TFormateurDureeEnHeuresEtMinutesEtSecondes& TOutilDuree::HeuresMinutesSecondes() {
  return Creer(FHeuresMinutesSecondes, TCustomTime::SeparateurHeure, TCustomTime::SuffixeMinutes,
               TCustomTime::SuffixeSecondes, SeparateurMilliersUtilisateur());
}

TFormateurDureeEnHeuresEtCentiemes& TOutilDuree::Centiemes() { return Creer(FCentiemes, u""); }

TFormateurDureeEnHeuresEtCentiemesMinimise& TOutilDuree::CentiemesMinimise() {
  return Creer(FCentiemesMinimise, u"");
}

TFormateurDureePourDebogage& TOutilDuree::Debogage() { return Creer(FDebogage); }
TFormateurDureeEnSequences& TOutilDuree::Sequences() { return Creer(FSequences); }
TFormateurDureeEnPlaces& TOutilDuree::Places() { return Creer(FPlaces); }

TCustomFormateurDuree& TOutilDuree::Formateur(TypeFormatDureeEnChaine AFormat) {
  switch (AFormat) {
    case TypeFormatDureeEnChaine::fdcHeuresCentiemes:
      return Centiemes();
    case TypeFormatDureeEnChaine::fdcSequences:
      return Sequences();
    case TypeFormatDureeEnChaine::fdcPersonnalise:
      return Places();
    default:
      return HeuresMinutes();
  }
}

String TOutilDuree::DureeEnChaine(TypeDuree ADuree) {
  return Formateur(FFormat).DureeEnChaine(ADuree);
}

IPtr<IErreur> TOutilDuree::TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) {
  return Formateur(FFormat).TryChaineEnDuree(AChaine, ADuree);
}

String TOutilDuree::DureeEnChaineFormat(TypeDuree ADuree, TypeFormatDureeEnChaine AFormat) {
  return Formateur(AFormat).DureeEnChaine(ADuree);
}

int32_t TOutilDuree::GetDureeSequence() { return Sequences().DureeSequence; }
void TOutilDuree::SetDureeSequence(int32_t AMinutes) { Sequences().DureeSequence = AMinutes; }
void TOutilDuree::SetDureePlace(int32_t AMinutes) { Places().DureePlace = AMinutes; }
void TOutilDuree::SetNombrePlace(int32_t ANombre) { Places().NombrePlace = std::max(1, ANombre); }

String TOutilDuree::DureeEnChaineHeuresMinutes(TypeDuree ADuree) {
  return HeuresMinutes().DureeEnChaine(ADuree);
}

IPtr<IErreur> TOutilDuree::TryChaineEnDureeHeuresMinutes(StringView AChaine, TypeDuree& ADuree) {
  return HeuresMinutes().TryChaineEnDuree(AChaine, ADuree);
}

String TOutilDuree::DureeEnChaineHeuresMinutesSecondes(TypeDuree ADuree) {
  return HeuresMinutesSecondes().DureeEnChaine(ADuree);
}

String TOutilDuree::DureeEnChaineCentiemes(TypeDuree ADuree) {
  return Centiemes().DureeEnChaine(ADuree);
}

IPtr<IErreur> TOutilDuree::TryChaineEnDureeCentiemes(StringView AChaine, TypeDuree& ADuree) {
  return Centiemes().TryChaineEnDuree(AChaine, ADuree);
}

String TOutilDuree::DureeEnChaineCentiemesMinimise(TypeDuree ADuree) {
  return CentiemesMinimise().DureeEnChaine(ADuree);
}

String TOutilDuree::DureeEnChaineProduit(TypeDuree A, double B) { return DureeEnChaine(A * B); }

String TOutilDuree::DureeEnChaineUnites(double AUnites, int32_t AUnitesParHeure) {
  return DureeEnChaine(UnitesEnDuree(AUnites, AUnitesParHeure));
}

String TOutilDuree::DureeEnChaineMinutes(int32_t AMinutes) {
  return DureeEnChaine(AMinutes / kMinutesParJour);
}

int32_t TOutilDuree::ChaineEnMinutes(StringView AChaine) {
  bool erreur;
  return ChaineEnMinutesAvecErreur(AChaine, erreur);
}

int32_t TOutilDuree::ChaineEnMinutesAvecErreur(StringView AChaine, bool& AErreur) {
  TypeDuree duree;
  AErreur = static_cast<bool>(TryChaineEnDuree(AChaine, duree));
  return AErreur ? 0 : Saturer32(DureeEnNombreEntier(duree, kMinutesParJour));
}

String TOutilDuree::MinutesEnChaineHeuresMinutes(int32_t AMinutes) {
  return DureeEnChaineHeuresMinutes(AMinutes / kMinutesParJour);
}

String TOutilDuree::DureeEnChaineDebogage(TypeDuree ADuree) {
  return Debogage().DureeEnChaine(ADuree);
}

String TOutilDuree::DureeEnChaineSequences(TypeDuree ADuree) {
  return Sequences().DureeEnChaine(ADuree);
}

IPtr<IErreur> TOutilDuree::TryChaineEnDureeSequences(StringView AChaine, TypeDuree& ADuree) {
  return Sequences().TryChaineEnDuree(AChaine, ADuree);
}

String TOutilDuree::DureeEnChainePlaces(TypeDuree ADuree) { return Places().DureeEnChaine(ADuree); }

IPtr<IErreur> TOutilDuree::TryChaineEnDureePlaces(StringView AChaine, TypeDuree& ADuree) {
  return Places().TryChaineEnDuree(AChaine, ADuree);
}

String TOutilDuree::DureeEnChaineHoraire(TypeDuree ADuree) {
  switch (FFormat) {
    case TypeFormatDureeEnChaine::fdcSequences:
      return DureeEnChaineHeuresMinutes(ADuree);
    case TypeFormatDureeEnChaine::fdcPersonnalise:
      return {};
    default:
      return DureeEnChaine(ADuree);
  }
}

IPtr<IErreur> TOutilDuree::TryChaineEnDureeHoraire(StringView AChaine, TypeDuree& ADuree) {
  switch (FFormat) {
    case TypeFormatDureeEnChaine::fdcSequences:
      return TryChaineEnDureeHeuresMinutes(AChaine, ADuree);
    case TypeFormatDureeEnChaine::fdcPersonnalise:
      return nullptr;
    default:
      return TryChaineEnDuree(AChaine, ADuree);
  }
}

int32_t TOutilDuree::NombreDePas(TypeDuree A, TypeDuree APas, int32_t AOptions) {
  const double quotient = A / APas;
  const double arrondi = std::nearbyint(quotient);
  if (arrondi * APas == A) return Saturer32(DureeEnNombreEntier(arrondi, 1));
  if ((AOptions & kPasAuMoinsUn) && quotient > 0 && quotient < 1) return 1;
  const bool superieur = (AOptions & kPasArrondiSuperieur) && !(AOptions & kPasArrondiInferieur);
  return TMethodesMathematique::DoubleEnEntier(quotient, superieur ? rmUp : rmDown);
}

TypeDuree TOutilDuree::ArrondirAuPas(TypeDuree A, TypeDuree APas, int32_t AOptions) {
  return NombreDePas(A, APas, AOptions) * APas;
}

int32_t TOutilDuree::NombreDePasProduit(double ANombre, TypeDuree AUnite, TypeDuree APas,
                                        int32_t AOptions) {
  return NombreDePas(ANombre * AUnite, APas, AOptions);
}

int32_t TOutilDuree::NombreDePeriodes(TypeDuree ADuree, TypeDuree APeriode) {
  return ::NombreDePeriodes(ADuree, APeriode);
}

TypeDuree TOutilDuree::UnitesEnDuree(double AUnites, int32_t AUnitesParHeure) {
  return AUnites / (static_cast<double>(AUnitesParHeure) * 24);
}

int32_t TOutilDuree::DureeEnUnites(TypeDuree ADuree, int32_t AUnitesParHeure) {
  return Saturer32(DureeEnNombreEntier(ADuree, static_cast<double>(AUnitesParHeure) * 24));
}

int32_t TOutilDuree::DeuxFoisNombreDePas(double AHeures, TypeDuree APas) {
  const TypeDuree arrondie =
      ArrondirAuPas(AHeures / 24, APas, kPasAuMoinsUn | kPasArrondiInferieur);
  return Saturer32(2 * int64_t{NombreDePeriodes(arrondie, APas)});
}

TypeDuree TOutilDuree::Somme(const std::vector<TypeDuree>& ADurees) {
  TypeDuree somme = 0;
  for (TypeDuree duree : ADurees) somme += duree;
  return somme;
}

void TOutilDuree::TrierDurees(std::vector<TypeDuree>& ASortie,
                              const std::vector<TypeDuree>& ASource, bool ACroissant) {
  ASortie = ASource;
  std::sort(ASortie.begin(), ASortie.end(), [ACroissant](TypeDuree A, TypeDuree B) {
    return ACroissant ? ComparerDoubles(A, B) < 0 : ComparerDoubles(B, A) < 0;
  });
}
