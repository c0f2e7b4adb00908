#include "CommunProduits/Serialisation/Descriptions/Marshalling.h"

#include "CommunProduits/Serialisation/BinaryFormatter.h"

namespace {

// A call's arrays, inside the call's frame up to this many parameters.
constexpr int32_t kParametresInternes = 16;

template <class T>
class TTableauAppel {
 public:
  explicit TTableauAppel(int32_t ANombre) {
    if (ANombre > kParametresInternes) {
      FExterne.resize(static_cast<size_t>(ANombre));
      FDonnees = FExterne.data();
    }
  }
  TTableauAppel(const TTableauAppel&) = delete;
  TTableauAppel& operator=(const TTableauAppel&) = delete;

  T* Donnees() { return FDonnees; }
  T& operator[](int32_t AIndice) { return FDonnees[AIndice]; }

 private:
  T FInterne[kParametresInternes]{};
  std::vector<T> FExterne;
  T* FDonnees = FInterne;
};

// One container per parameter, coupled as the method says, released last to first.
class TConteneursAppel {
 public:
  TConteneursAppel(TInfoMethodeServiceInvocable& AMethode, bool ALiberer)
      : FMethode(AMethode), FLiberer(ALiberer), FConteneurs(AMethode.NombreParametres()) {
    try {
      for (; FNombre < AMethode.NombreParametres(); ++FNombre)
        FConteneurs[FNombre] = AMethode.GetParametre(FNombre).CreerConteneur();
    } catch (...) {
      Liberer();
      throw;
    }
    for (const auto& couplage : AMethode.InfoCouplages())
      couplage.CouplerConteneurs(std::span(FConteneurs.Donnees(), static_cast<size_t>(FNombre)));
  }
  ~TConteneursAppel() { Liberer(); }
  TConteneursAppel(const TConteneursAppel&) = delete;
  TConteneursAppel& operator=(const TConteneursAppel&) = delete;

  TConteneurParametre& operator[](int32_t AIndice) { return *FConteneurs[AIndice]; }

 private:
  void Liberer() {
    while (FNombre > 0) {
      --FNombre;
      FMethode.GetParametre(FNombre).LibererConteneur(FConteneurs[FNombre], FLiberer);
    }
  }

  TInfoMethodeServiceInvocable& FMethode;
  bool FLiberer;
  TTableauAppel<TConteneurParametre*> FConteneurs;
  int32_t FNombre = 0;
};

// A binary formatter over a stream that outlives it.
class TFormateurBloc {
 public:
  TFormateurBloc(TFlux& AFlux, const IPtr<IContexteSerialisation>& AContexte)
      : FFormateur(CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), AFlux)) {
    Formateur().SetContexte(AContexte);
  }
  IBinaryFormatter& Formateur() { return *FFormateur; }

 private:
  TPossede<TBinaryFormatter> FFormateur;
};

void VerifierAutorisations(IInfoServiceInvocable& AService, TInfoMethodeServiceInvocable& AMethode,
                           int32_t AAutorisations) {
  const uint32_t attendues = static_cast<uint32_t>(AService.GetAutorisationsSpeciales() |
                                                   AMethode.AutorisationsSpeciales());
  if ((static_cast<uint32_t>(AAutorisations) & kMasqueAutorisationsComparees) !=
      (attendues & kMasqueAutorisationsComparees))
    throw Exception(
        u"Accès refusé, les options de sécurité de communication n'ont pas les valeurs "
        u"attendues.");
}

}  // namespace

TInfoMethodeServiceInvocable& MethodeAppelee(IInfoServiceInvocable& AService, int32_t ANumero) {
  if (ANumero < 3 || ANumero >= AService.NombreMethodes())
    throw ERangeError(u"Erreur de vérification d'étendue");
  return *AService.GetMethode(ANumero);
}

void MarshallerAppel(IInfoServiceInvocable& AService, int32_t ANumero, void* const* AArguments,
                     const IPtr<IContexteSerialisation>& AContexte,
                     TypeClasseFormatSerialisation AFormat, const TypeInvocation& AInvoquer) {
  TInfoMethodeServiceInvocable& methode = MethodeAppelee(AService, ANumero);
  const int32_t nombre = methode.NombreParametres();
  // One formatter for both blocks, the stream taking the answer's bytes in turn; it outlives the
  // containers, which may hold objects that live as long as it does.
  TFluxMemoire flux;
  TFormateurBloc bloc(flux, AContexte);
  TConteneursAppel conteneurs(methode, false);
  for (int32_t i = 0; i < nombre; ++i) {
    TInfoParametreServiceInvocable& parametre = methode.GetParametre(i);
    if (!parametre.Modes().Contient(mpEntrant)) continue;
    conteneurs[i].Referencer(parametre.AdresseDansPile(AArguments));
    parametre.Serialiser(conteneurs[i], bloc.Formateur(), AFormat, false);
  }

  flux = TFluxMemoire(AInvoquer(
      flux.Detacher(), AService.GetAutorisationsSpeciales() | methode.AutorisationsSpeciales()));
  for (int32_t i = nombre - 1; i >= 0; --i) {
    TInfoParametreServiceInvocable& parametre = methode.GetParametre(i);
    if (!parametre.Modes().Contient(mpSortant)) continue;
    const bool enPlace = parametre.EstEntreeSortieEnPlace();
    if (!enPlace) conteneurs[i].Referencer(nullptr);
    parametre.Deserialiser(conteneurs[i], bloc.Formateur(), AFormat, enPlace);
    if (!enPlace)
      parametre.Serialisateur()->Deplacer(conteneurs[i], parametre.AdresseDansPile(AArguments));
  }
}

TBytes ExecuterAppel(IInfoServiceInvocable& AService, const TCibleAppel& ACible, int32_t ANumero,
                     TBytes ABlocParametres, int32_t AAutorisations,
                     const IPtr<IContexteSerialisation>& AContexte,
                     TypeClasseFormatSerialisation AFormat) {
  TInfoMethodeServiceInvocable& methode = MethodeAppelee(AService, ANumero);
  VerifierAutorisations(AService, methode, AAutorisations);
  if (!ACible.Interface) throw EIntfCastError(u"Interface non supportée");
  const int32_t nombre = methode.NombreParametres();
  // One formatter for both blocks, the stream emptied for the answer; it outlives the
  // containers, which may hold objects that live as long as it does.
  TFluxMemoire flux(std::move(ABlocParametres));
  TFormateurBloc bloc(flux, AContexte);
  TConteneursAppel conteneurs(methode, true);
  TTableauAppel<void*> arguments(nombre);
  for (int32_t i = 0; i < nombre; ++i) {
    TInfoParametreServiceInvocable& parametre = methode.GetParametre(i);
    if (parametre.Modes().Contient(mpEntrant))
      parametre.Deserialiser(conteneurs[i], bloc.Formateur(), AFormat, false);
    parametre.SetAdresseDansPile(arguments.Donnees(), conteneurs[i].AdresseValeur());
  }

  ACible.Executer(ACible.Interface.get(), ANumero, arguments.Donnees());

  flux = TFluxMemoire();
  for (int32_t i = nombre - 1; i >= 0; --i) {
    TInfoParametreServiceInvocable& parametre = methode.GetParametre(i);
    if (parametre.Modes().Contient(mpSortant))
      parametre.Serialiser(conteneurs[i], bloc.Formateur(), AFormat,
                           parametre.EstEntreeSortieEnPlace());
  }
  return flux.Detacher();
}
