/*
 * Holds a service with predictable results and the loop that carries calls to it. A method called
 * on Proxy arrives in AppelerMethode, which has the arguments written to a block, passes the block
 * to Executer and has the returned one read back into the arguments. On the way the loop keeps
 * both blocks and the authorisations for inspection, and it can put imposed authorisations or an
 * imposed answer in place of the real ones.
 */
#pragma once

// A call made through the generated proxy of IServiceTest, marshalled, executed on the
// implementation by the dispatcher, and marshalled back, in process: what the remote-call layer
// does over a connection.

#include <optional>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/Descriptions/Marshalling.h"
#include "tests/CommunProduits/Serialisation/Descriptions/InterfacesTest.h"

namespace InterfacesTest {

// Integers from a fuzzer wrap instead of overflowing.
inline int32_t Ajouter(int32_t A, int32_t B) {
  // Unsigned addition is modulo 2^32, where signed overflow is undefined: 2147483647 + 1 gives
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(A) + static_cast<uint32_t>(B));
}

// Each method counts itself in Appels before it does or throws anything, so an unchanged counter
// means that a request was refused before it reached the service.
class TServiceTest : public TImplemente<TObjetInterfacable, IServiceTest> {
 public:
  KZ_CLASSE(TServiceTest, TObjetInterfacable)
  TServiceTest() : TImplemente(false) {}

  int Appels = 0;

  void Vider() override { ++Appels; }
  int32_t Melanger(int32_t A, int32_t& B, String& C) override {
    ++Appels;
    B = Ajouter(static_cast<int32_t>(static_cast<uint32_t>(B) * 10u), A);
    C = u"ok";
    return Ajouter(A, B);
  }
  double Scalaires(bool ABooleen, int8_t AEntier8, uint16_t ANaturel16, char16_t ACaractere,
                   TypeCouleur ACouleur, int64_t AEntier64, float ASimple, TDateTime ADate,
                   TypeCouleurs ACouleurs) override {
    ++Appels;
    // Each argument has a share in the sum. The 64-bit one counts modulo 1000, since a double
    // cannot hold every 64-bit integer exactly.
    return (ABooleen ? 1 : 0) + AEntier8 + ANaturel16 + ACaractere + ACouleur +
           static_cast<double>(AEntier64 % 1000) + ASimple + ADate +
           (ACouleurs.Contient(Vert) ? 1000 : 0);
  }
  String Chaines(const String& ATexte, String& AModifie, std::vector<int32_t>& ATableau) override {
    ++Appels;
    AModifie += ATexte;
    ATableau = {1, 2, 3};
    return ATexte + u"!";
  }
  TypeFiche Enregistrements(const TypeFiche& AFiche, TypeTrois& ATrois, const TGUID& AGuid,
                            const TypeOctets3& AOctets) override {
    ++Appels;
    ATrois = {static_cast<uint8_t>(ATrois.A + 1), static_cast<uint8_t>(AGuid.D4[7]), AOctets[2]};
    TypeFiche fiche = AFiche;
    fiche.Nom += u"*";
    fiche.Age = Ajouter(fiche.Age, 1);
    return fiche;
  }
  int32_t Ouverts(std::span<const int32_t> AValeurs, std::span<String> ATextes) override {
    ++Appels;
    for (String& texte : ATextes) texte += u"+";
    int32_t somme = 0;
    for (int32_t valeur : AValeurs) somme = Ajouter(somme, valeur);
    return somme;
  }
  TPossede<TObjetTest> Objets(TObjetTest* AEnPlace, TObjetTest* AConstante,
                              TPossede<TObjetTest>& AModifie,
                              TPossede<TObjetTest>& ASortie) override {
    ++Appels;
    if (AEnPlace) AEnPlace->Valeur = Ajouter(AEnPlace->Valeur, 1);
    const int32_t modifie = AModifie ? AModifie->Valeur : -1;
    AModifie = CreerPossede<TObjetTest>(Ajouter(modifie, modifie));
    ASortie = CreerPossede<TObjetTest>(99);
    // Comes after both objects were made, so a negative constant leaves new objects in AModifie
    // and ASortie for the serving side to free.
    if (AConstante && AConstante->Valeur < 0) throw EErreurServiceTest(u"négatif");
    // A new object, because AConstante is a borrowed pointer while the result is owned by whoever
    // receives it.
    return AConstante ? CreerPossede<TObjetTest>(AConstante->Valeur) : TPossede<TObjetTest>();
  }
  IPtr<IRappel> Interfaces(const IPtr<IRappel>& AEnPlace, const IPtr<IRappel>& AConstante,
                           IPtr<IRappel>& ASortie) override {
    ++Appels;
    if (AEnPlace) {
      // Unchecked downcast: an interface passed here has to be implemented by TRappelTest.
      auto* rappel = static_cast<TRappelTest*>(AEnPlace.get());
      rappel->Valeur = Ajouter(rappel->Valeur, 1);
    }
    ASortie = AConstante ? CreerReference<IRappel, TRappelTest>(Ajouter(AConstante->GetValeur(), 1))
                         : nullptr;
    return AConstante;
  }
  void Tableaux(std::vector<String>& ATextes, std::vector<TypeFiche>& AFiches) override {
    ++Appels;
    ATextes.push_back(u"fin");
    for (TypeFiche& fiche : AFiches) fiche.Poids = Ajouter(fiche.Poids, fiche.Poids);
  }
  void Lever(const String& AMessage) override {
    ++Appels;
    throw EErreurServiceTest(AMessage);
  }
};

class TBoucleAppels : public IAppelantMethodes {
 public:
  // Members are initialised in the order of their declarations, whatever this list says: FService
  // and FEntree, then FCible made from both, then FProxy, whose calls come back to this object,
  // and last Proxy, the interface on it. Reordering the declarations could build one from another
  // that does not exist yet.
  explicit TBoucleAppels(int32_t AAutorisations = 0)
      : Description(CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
            KzDeclarationDe<IServiceTest>::Declaration(), AAutorisations)),
        FEntree(EntreeServiceInvocable<IServiceTest>()),
        FCible(CibleAppel(FEntree, FService->CommeInterface())),
        FProxy(FEntree.CreerProxy(*this)),
        Proxy(Supports<IServiceTest>(FProxy.get())) {}
  // Interface references are dropped while FProxy and FService, the objects behind them, still
  // exist.
  ~TBoucleAppels() {
    Proxy.Vider();
    FCible.Interface.Vider();
  }

  TServiceTest& Service() { return *FService; }
  const TCibleAppel& Cible() const { return FCible; }

  void AppelerMethode(int32_t ANumero, void* const* AArguments) override {
    MarshallerAppel(*Description, ANumero, AArguments, nullptr, TFSTout::Classe(),
                    [&](TBytes ABloc, int32_t AAutorisations) {
                      // Copied first, because Executer takes the block by move. If Executer
                      // throws, BlocReponse keeps the value of an earlier call.
                      BlocParametres = ABloc;
                      AutorisationsEnvoyees = AAutorisations;
                      TBytes reponse = Executer(ANumero, std::move(ABloc), AAutorisations);
                      // Replaces the answer once the implementation has run, so the call counter
                      // still rises.
                      if (ReponseImposee) reponse = *ReponseImposee;
                      BlocReponse = reponse;
                      return reponse;
                    });
  }

  // The serving side; an exception comes back to the caller as its own class, as the
  // remote-call layer renders it.
  TBytes Executer(int32_t ANumero, TBytes ABloc, int32_t AAutorisations) {
    // Carries the exception's bytes out of the catch clause, so the original is gone before its
    // copy is read and raised.
    TBytes exception;
    try {
      return ExecuterAppel(*Description, FCible, ANumero, std::move(ABloc),
                           AutorisationsImposees.value_or(AAutorisations), nullptr,
                           TFSTout::Classe());
    } catch (const std::exception& e) {
      auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
      IBinaryFormatter& formateur = *ecrivain;
      EcrireExceptionPourTransport(formateur, e);
      exception = static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
    }
    auto lecteur = CreerPossede<TBinaryFormatter>(TEncodage::UTF8(),
                                                  std::make_unique<TFluxMemoire>(exception));
    IBinaryFormatter& formateur = *lecteur;
    TObjetPossede objet = formateur.LireObjet(TFSTout::Classe());
    // Raises the exception rebuilt from the bytes. It must not return, as the function has no
    // block to give back from here.
    CommeExceptionSerialisable(objet.get())->Relancer();
    __builtin_unreachable();
  }

  IPtr<IInfoServiceInvocable> Description;
  TBytes BlocParametres;
  TBytes BlocReponse;
  int32_t AutorisationsEnvoyees = 0;
  // Each imposed value stays in force for later calls until it is reset; empty means that the real
  // one is used.
  std::optional<int32_t> AutorisationsImposees;
  std::optional<TBytes> ReponseImposee;

 private:
  TPossede<TServiceTest> FService{CreerPossede<TServiceTest>()};
  TEntreeServiceInvocable FEntree;
  TCibleAppel FCible;
  TPossede<TObjetInterfacable> FProxy;

 public:
  IPtr<IServiceTest> Proxy;
};

}  // namespace InterfacesTest
