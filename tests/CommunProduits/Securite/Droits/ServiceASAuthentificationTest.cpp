/*
 * Checks the description of the authentication service, then calls it through its generated proxy
 * without a network. TBoucleAuthentification is both the caller given to the proxy and the place
 * where the service lives: a call on Proxy reaches AppelerMethode, which marshals the arguments,
 * runs the scripted service and hands its answer back for unmarshalling. The two blocks it keeps
 * let a test compare the exact bytes, while the script checks the values and exceptions seen by
 * the caller.
 */
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"

#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Serialisation/Descriptions/Marshalling.h"
#include "tests/Support/AuthentificationScriptee.h"
#include "tests/Support/OctetsHexa.h"

namespace {

class TAuthentificationEssai final
    : public AuthentificationScriptee::TServiceScripte<TObjetInterfacable> {
 public:
  KZ_CLASSE(TAuthentificationEssai, TObjetInterfacable)
  TAuthentificationEssai() : TServiceScripte(false) {}
};

// Built from the interface's own declaration, so the tests and the loop work on the same
// description of the methods.
IPtr<IInfoServiceInvocable> Description() {
  return CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<IServiceASAuthentification>::Declaration(), 0);
}

// The generated proxy's calls, marshalled, run on the scripted service by the dispatcher and
// marshalled back in this process, as the remote-call layer does over a connection; the last
// call's two blocks are kept.
class TBoucleAuthentification final : public IAppelantMethodes {
 public:
  // Members are built in the order of their declaration, not of this list. FService and FEntree
  // must exist before FCible, which uses both, and FProxy before Proxy, which is why Proxy is
  // declared last in a public section of its own.
  TBoucleAuthentification()
      : FDescription(Description()),
        FEntree(EntreeServiceInvocable<IServiceASAuthentification>()),
        FCible(CibleAppel(FEntree, FService->CommeInterface())),
        FProxy(FEntree.CreerProxy(*this)),
        Proxy(Supports<IServiceASAuthentification>(FProxy.get())) {}
  // Lets go of the two interface references while the proxy and service objects behind them still
  // exist.
  ~TBoucleAuthentification() {
    Proxy.Vider();
    FCible.Interface.Vider();
  }

  void AppelerMethode(int32_t ANumero, void* const* AArguments) override {
    MarshallerAppel(*FDescription, ANumero, AArguments, nullptr, TFSTout::Classe(),
                    [&](TBytes ABloc, int32_t AAutorisations) {
                      // Copied before the next statement moves the block away to the dispatcher.
                      BlocParametres = ABloc;
                      BlocReponse = ExecuterAppel(*FDescription, FCible, ANumero, std::move(ABloc),
                                                  AAutorisations, nullptr, TFSTout::Classe());
                      return BlocReponse;
                    });
  }

  TBytes BlocParametres;
  TBytes BlocReponse;

 private:
  IPtr<IInfoServiceInvocable> FDescription;
  TPossede<TAuthentificationEssai> FService{CreerPossede<TAuthentificationEssai>()};
  TEntreeServiceInvocable FEntree;
  TCibleAppel FCible;
  TPossede<TObjetInterfacable> FProxy;

 public:
  IPtr<IServiceASAuthentification> Proxy;
};

TEST(ServiceASAuthentification, DescribesItsSevenMethodsFromSlot3WithTheirPassingModes) {
  // The result and an output parameter have the same modes, outgoing by reference. A constant
  // parameter is incoming by reference, and a var parameter goes both ways.
  const TypeModesParametre resultat{mpSortant, mpParReference};
  const TypeModesParametre valeur{mpEntrant};
  const TypeModesParametre constante{mpEntrant, mpParReference};
  const TypeModesParametre var{mpEntrant, mpSortant, mpParReference};
  const TypeModesParametre sortie{mpSortant, mpParReference};
  const struct {
    const char16_t* Nom;
    std::vector<std::pair<const char16_t*, TypeModesParametre>> Parametres;
  } attendus[] = {
      {u"AuthentificationNecessaire",
       {{u"Result", resultat}, {u"ACasHeberge", valeur}, {u"ADonneesOpaques", sortie}}},
      {u"InitialiserLogin", {{u"Result", resultat}}},
      {u"IdentifierUtilisateur",
       {{u"Result", resultat},
        {u"ADonneesOpaques", var},
        {u"AEmpreinteLoginOffusquee", constante}}},
      {u"AuthentifierUtilisateur",
       {{u"Result", resultat},
        {u"ADonneesOpaques", var},
        {u"AReponseDefiAuthentification", constante}}},
      {u"SeLoguer",
       {{u"Result", resultat},
        {u"ADonneesOpaques", constante},
        {u"AJetonObtenu", sortie},
        {u"AMessageRefus", sortie}}},
      {u"GetModeDeverrouillageSpecialHebergement", {{u"Result", resultat}}},
      {u"BaseUtilisateursPrete", {{u"Result", resultat}}},
  };
  const IPtr<IInfoServiceInvocable> description = Description();
  // Slots 0 to 2 come before the service's own methods, so row i of the table describes slot 3 +
  // i.
  ASSERT_EQ(description->NombreMethodes(), 3 + 7);
  for (int32_t i = 0; i < 7; ++i) {
    const TInfoMethodeServiceInvocable& methode = *description->GetMethode(3 + i);
    SCOPED_TRACE(EnUtf8(methode.Nom()));
    EXPECT_EQ(methode.Nom(), attendus[i].Nom);
    // Must stop the test on a mismatch, because p also indexes the expected parameters below.
    ASSERT_EQ(methode.NombreParametres(), static_cast<int32_t>(attendus[i].Parametres.size()));
    for (int32_t p = 0; p < methode.NombreParametres(); ++p) {
      EXPECT_EQ(methode.GetParametre(p).Nom(), attendus[i].Parametres[p].first);
      EXPECT_EQ(methode.GetParametre(p).ModesAPriori(), attendus[i].Parametres[p].second)
          << EnUtf8(methode.GetParametre(p).Nom());
    }
  }
  const IPtr<IInfoServiceInvocable> async =
      CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
          KzDeclarationDe<IServiceASAuthentificationAsync>::Declaration(), 0);
  // The asynchronous interface adds a single method, which has no parameters and not even a
  // Result.
  ASSERT_EQ(async->NombreMethodes(), 4);
  EXPECT_EQ(async->GetMethode(3)->Nom(), u"SeDeloguer");
  EXPECT_EQ(async->GetMethode(3)->NombreParametres(), 0);
}

TEST(ServiceASAuthentification, TheIdentificationAnswerHoldsTheOpaqueDataThenTheRecord) {
  TBoucleAuthentification boucle;
  TBytes donnees{7};
  boucle.Proxy->IdentifierUtilisateur(donnees, {0xE1, 0xE2});
  // Only incoming parameters are sent, each as a 4-byte count and its bytes: one byte 07, then the
  // two bytes E1 E2. The Result is absent.
  EXPECT_EQ(EnHexa(boucle.BlocParametres), "01 00 00 00 07 02 00 00 00 E1 E2");
  const TBytes alea = AuthentificationScriptee::Alea();
  // The var parameter comes back first, now holding the two bytes 07 02, and the returned record
  // follows it, although the description lists Result first.
  EXPECT_EQ(EnHexa(boucle.BlocReponse),
            "02 00 00 00 07 02 04 00 00 00 14 00 00 00 " + EnHexa(alea) + " 00 00");
}

TEST(ServiceASAuthentification, EveryCallGetsTheScriptsAnswersAndExceptions) {
  TBoucleAuthentification boucle;
  // An empty string is the expected outcome; on a failure the text returned by the script is
  // printed.
  EXPECT_EQ(AuthentificationScriptee::Verifier(*boucle.Proxy), "");
}

}  // namespace
