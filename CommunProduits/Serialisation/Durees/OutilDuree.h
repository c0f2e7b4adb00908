#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Objets/Durees/Duree.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Serialisation/Durees/FormateursDuree.h"

// The display formats of durations.
enum class TypeFormatDureeEnChaine : uint8_t {
  fdcHeuresMinutes,
  fdcHeuresCentiemes,
  fdcSequences,
  fdcPersonnalise  // counts of places
};

class IOutilDureeCP : public IInterface {
 public:
  static constexpr TGUID IID{"{8F8B9F82-E1F4-4BDA-86F8-1B1E811AA1F9}"};
  using Parent = IInterface;

  virtual String DureeEnChaine(TypeDuree ADuree) = 0;
  virtual IPtr<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) = 0;
  virtual String DureeEnChaineFormat(TypeDuree ADuree, TypeFormatDureeEnChaine AFormat) = 0;
};

// Options of NombreDePas and ArrondirAuPas, as bits.
inline constexpr int32_t kPasArrondiInferieur = 1;
inline constexpr int32_t kPasArrondiSuperieur = 2;  // ignored with kPasArrondiInferieur
inline constexpr int32_t kPasAuMoinsUn = 8;         // a positive amount below one step is one

// How the program shows, reads, rounds, sums and sorts durations: the console registers one under
// this interface.
class IOutilDuree : public IOutilDureeCP {
 public:
  static constexpr TGUID IID{"{B70DA47C-0BEE-4650-AFB0-8A784F9C10EA}"};
  using Parent = IOutilDureeCP;

  virtual TypeFormatDureeEnChaine GetFormat() = 0;
  virtual void SetFormat(TypeFormatDureeEnChaine AFormat) = 0;
  virtual int32_t GetDureeSequence() = 0;
  virtual void SetDureeSequence(int32_t AMinutes) = 0;
  virtual void SetDureePlace(int32_t AMinutes) = 0;
  virtual void SetNombrePlace(int32_t ANombre) = 0;
  virtual String DureeEnChaineHeuresMinutes(TypeDuree ADuree) = 0;
  virtual IPtr<IErreur> TryChaineEnDureeHeuresMinutes(StringView AChaine, TypeDuree& ADuree) = 0;
  virtual String DureeEnChaineHeuresMinutesSecondes(TypeDuree ADuree) = 0;
  virtual String DureeEnChaineCentiemes(TypeDuree ADuree) = 0;
  virtual IPtr<IErreur> TryChaineEnDureeCentiemes(StringView AChaine, TypeDuree& ADuree) = 0;
  virtual String DureeEnChaineCentiemesMinimise(TypeDuree ADuree) = 0;
  virtual String DureeEnChaineProduit(TypeDuree A, double B) = 0;
  virtual String DureeEnChaineUnites(double AUnites, int32_t AUnitesParHeure) = 0;
  virtual String DureeEnChaineMinutes(int32_t AMinutes) = 0;
  virtual int32_t ChaineEnMinutes(StringView AChaine) = 0;
  virtual int32_t ChaineEnMinutesAvecErreur(StringView AChaine, bool& AErreur) = 0;
  virtual String MinutesEnChaineHeuresMinutes(int32_t AMinutes) = 0;
  virtual String DureeEnChaineDebogage(TypeDuree ADuree) = 0;
  virtual String DureeEnChaineSequences(TypeDuree ADuree) = 0;
  virtual IPtr<IErreur> TryChaineEnDureeSequences(StringView AChaine, TypeDuree& ADuree) = 0;
  virtual String DureeEnChainePlaces(TypeDuree ADuree) = 0;
  virtual IPtr<IErreur> TryChaineEnDureePlaces(StringView AChaine, TypeDuree& ADuree) = 0;
  virtual String DureeEnChaineHoraire(TypeDuree ADuree) = 0;
  virtual IPtr<IErreur> TryChaineEnDureeHoraire(StringView AChaine, TypeDuree& ADuree) = 0;
  virtual int32_t NombreDePas(TypeDuree A, TypeDuree APas, int32_t AOptions) = 0;
  virtual TypeDuree ArrondirAuPas(TypeDuree A, TypeDuree APas, int32_t AOptions) = 0;
  virtual int32_t NombreDePasProduit(double ANombre, TypeDuree AUnite, TypeDuree APas,
                                     int32_t AOptions) = 0;
  virtual TypeDuree Multiplier(TypeDuree A, double B) = 0;
  virtual int32_t NombreDePeriodes(TypeDuree ADuree, TypeDuree APeriode) = 0;
  virtual TypeDuree UnitesEnDuree(double AUnites, int32_t AUnitesParHeure) = 0;
  virtual int32_t DureeEnUnites(TypeDuree ADuree, int32_t AUnitesParHeure) = 0;
  virtual int32_t DeuxFoisNombreDePas(double AHeures, TypeDuree APas) = 0;
  virtual TypeDuree Somme(const std::vector<TypeDuree>& ADurees) = 0;
  virtual void TrierDurees(std::vector<TypeDuree>& ASortie, const std::vector<TypeDuree>& ASource,
                           bool ACroissant) = 0;
};

// Formatters are made on first use and kept; NaN, infinities and huge values pass every operation
// without undefined conversions (integers saturate at the 32-bit bounds).
class TOutilDuree final : public TImplemente<TObjetInterfacable, IOutilDuree> {
 public:
  KZ_CLASSE(TOutilDuree, TObjetInterfacable)
  TOutilDuree();
  ~TOutilDuree() override;

  String DureeEnChaine(TypeDuree ADuree) override;
  IPtr<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) override;
  String DureeEnChaineFormat(TypeDuree ADuree, TypeFormatDureeEnChaine AFormat) override;

  TypeFormatDureeEnChaine GetFormat() override { return FFormat; }
  void SetFormat(TypeFormatDureeEnChaine AFormat) override { FFormat = AFormat; }
  int32_t GetDureeSequence() override;
  void SetDureeSequence(int32_t AMinutes) override;
  void SetDureePlace(int32_t AMinutes) override;
  void SetNombrePlace(int32_t ANombre) override;
  String DureeEnChaineHeuresMinutes(TypeDuree ADuree) override;
  IPtr<IErreur> TryChaineEnDureeHeuresMinutes(StringView AChaine, TypeDuree& ADuree) override;
  String DureeEnChaineHeuresMinutesSecondes(TypeDuree ADuree) override;
  String DureeEnChaineCentiemes(TypeDuree ADuree) override;
  IPtr<IErreur> TryChaineEnDureeCentiemes(StringView AChaine, TypeDuree& ADuree) override;
  String DureeEnChaineCentiemesMinimise(TypeDuree ADuree) override;
  String DureeEnChaineProduit(TypeDuree A, double B) override;
  String DureeEnChaineUnites(double AUnites, int32_t AUnitesParHeure) override;
  String DureeEnChaineMinutes(int32_t AMinutes) override;
  int32_t ChaineEnMinutes(StringView AChaine) override;
  int32_t ChaineEnMinutesAvecErreur(StringView AChaine, bool& AErreur) override;
  String MinutesEnChaineHeuresMinutes(int32_t AMinutes) override;
  String DureeEnChaineDebogage(TypeDuree ADuree) override;
  String DureeEnChaineSequences(TypeDuree ADuree) override;
  IPtr<IErreur> TryChaineEnDureeSequences(StringView AChaine, TypeDuree& ADuree) override;
  String DureeEnChainePlaces(TypeDuree ADuree) override;
  IPtr<IErreur> TryChaineEnDureePlaces(StringView AChaine, TypeDuree& ADuree) override;
  String DureeEnChaineHoraire(TypeDuree ADuree) override;
  IPtr<IErreur> TryChaineEnDureeHoraire(StringView AChaine, TypeDuree& ADuree) override;
  int32_t NombreDePas(TypeDuree A, TypeDuree APas, int32_t AOptions) override;
  TypeDuree ArrondirAuPas(TypeDuree A, TypeDuree APas, int32_t AOptions) override;
  int32_t NombreDePasProduit(double ANombre, TypeDuree AUnite, TypeDuree APas,
                             int32_t AOptions) override;
  TypeDuree Multiplier(TypeDuree A, double B) override { return A * B; }
  int32_t NombreDePeriodes(TypeDuree ADuree, TypeDuree APeriode) override;
  TypeDuree UnitesEnDuree(double AUnites, int32_t AUnitesParHeure) override;
  int32_t DureeEnUnites(TypeDuree ADuree, int32_t AUnitesParHeure) override;
  int32_t DeuxFoisNombreDePas(double AHeures, TypeDuree APas) override;
  TypeDuree Somme(const std::vector<TypeDuree>& ADurees) override;
  // By the total order of doubles, ascending or reversed.
  void TrierDurees(std::vector<TypeDuree>& ASortie, const std::vector<TypeDuree>& ASource,
                   bool ACroissant) override;

 private:
  TCustomFormateurDuree& Formateur(TypeFormatDureeEnChaine AFormat);
  TFormateurDureeEnHeuresEtMinutes& HeuresMinutes();
  TFormateurDureeEnHeuresEtMinutesEtSecondes& HeuresMinutesSecondes();
  TFormateurDureeEnHeuresEtCentiemes& Centiemes();
  TFormateurDureeEnHeuresEtCentiemesMinimise& CentiemesMinimise();
  TFormateurDureePourDebogage& Debogage();
  TFormateurDureeEnSequences& Sequences();
  TFormateurDureeEnPlaces& Places();

  TypeFormatDureeEnChaine FFormat = TypeFormatDureeEnChaine::fdcHeuresMinutes;
  std::unique_ptr<TFormateurDureeEnHeuresEtMinutes> FHeuresMinutes;
  std::unique_ptr<TFormateurDureeEnHeuresEtMinutesEtSecondes> FHeuresMinutesSecondes;
  std::unique_ptr<TFormateurDureeEnHeuresEtCentiemes> FCentiemes;
  std::unique_ptr<TFormateurDureeEnHeuresEtCentiemesMinimise> FCentiemesMinimise;
  std::unique_ptr<TFormateurDureePourDebogage> FDebogage;
  std::unique_ptr<TFormateurDureeEnSequences> FSequences;
  std::unique_ptr<TFormateurDureeEnPlaces> FPlaces;
};
