#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "CommunProduits/Application/BouclePrincipale.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// The collection of error reports: what escapes the main loop is classified, and a report with
// the context of the error goes to the maker's error-report service (ServiceRapportErreur.h).

// One named text of a report, as a provider adds it.
struct TypeInformationRapportErreur {
  String Nom;
  String Valeur;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeInformationRapportErreur, 16, (Nom, 0), (Valeur, 8))
using TypeTabInformationsRapportErreur = std::vector<TypeInformationRapportErreur>;

// Sets ANom to AValeur, replacing an earlier value.
void AffecterInformationRapportErreur(TypeTabInformationsRapportErreur& AInformations,
                                      StringView ANom, StringView AValeur);
// The value of ANom, empty when none.
String InformationRapportErreur(const TypeTabInformationsRapportErreur& AInformations,
                                StringView ANom);

// Adds named texts to a report: "AffichageCourant", "FichesOuvertes" and "Moniteurs" are read.
// AFicheEnvoi: the form the report is sent from, null when none.
KZ_INTERFACE_INVOCABLE(IFournisseurInformationsRapportErreur,
                       "{D7CD4D6D-E507-472E-A3E6-D7ACBDB91C2F}", IInterface,
                       (AjouterInformations, void,
                        (Var, TypeTabInformationsRapportErreur, AInformations),
                        (Const, IPtr<IInterface>, AFicheEnvoi)));

// The current user as a report tells it: the class name of its object and its status.
class IFournisseurQuiRapportErreur : public IInterface {
 public:
  static constexpr TGUID IID{"{3F6B2A1D-8C4E-4F7A-9B25-6E0D1C7A4B93}"};
  using Parent = IInterface;

  virtual void GetQui(String& ANomClasse, TypeStatutConnexion& AStatut) = 0;
};

// Whether the program is connected, and exclusively.
class IFournisseurConnexionRapportErreur : public IInterface {
 public:
  static constexpr TGUID IID{"{A1E84C52-6D3B-4B0F-8E7A-25C9F4D1B068}"};
  using Parent = IInterface;

  virtual bool EstConnecte() = 0;
  virtual bool EstExclusif() = 0;
};

// An exception class of a list: it matches the class and its descendants.
using TypeClasseException = std::function<bool(const std::exception& AException)>;
using TypeTabClassesExceptions = std::vector<TypeClasseException>;

template <class E>
TypeClasseException ClasseException() {
  return [](const std::exception& AException) {
    return dynamic_cast<const E*>(&AException) != nullptr;
  };
}

enum class TypeClassementException : uint8_t { ceRapport, ceMessageSimple, ceIgnoree };

class IGestionRapportErreur : public IInterface {
 public:
  static constexpr TGUID IID{"{7910B3FD-17AA-4BCD-8508-0893E635466F}"};
  using Parent = IInterface;

  virtual void TraiterException(TObject* ASender, const std::exception& AException) = 0;
  virtual void AjouterFournisseur(
      const IPtr<IFournisseurInformationsRapportErreur>& AFournisseur) = 0;
  virtual void RetirerFournisseur(
      const IPtr<IFournisseurInformationsRapportErreur>& AFournisseur) = 0;
};

// The base that the console's dialog and the relay's own handling extend: it is the main loop's
// exception handler from its creation to its destruction, which must come before the loop's.
// Freed at its last release. Thread: main thread.
class TGestionRapportErreur : public TImplemente<TObjetInterfacable, IGestionRapportErreur> {
 public:
  KZ_CLASSE(TGestionRapportErreur, TObjetInterfacable)
  // AFournisseurQui and AFournisseurConnexion may be null (the console has neither).
  TGestionRapportErreur(IBouclePrincipale& ABoucle,
                        const IPtr<IInformationApplication>& AInformationApplication,
                        const IPtr<IFournisseurQuiRapportErreur>& AFournisseurQui,
                        const IPtr<IFournisseurConnexionRapportErreur>& AFournisseurConnexion,
                        const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                        TypeTabClassesExceptions AClassesIgnorees,
                        TypeTabClassesExceptions AClassesMessageSimple);
  ~TGestionRapportErreur() override;

  void AjouterFournisseur(const IPtr<IFournisseurInformationsRapportErreur>& AFournisseur) override;
  void RetirerFournisseur(const IPtr<IFournisseurInformationsRapportErreur>& AFournisseur) override;

  // One report, built and sent; never raises. Instants are UTC ms; APremiereOccurrenceUTCMs is
  // read only for more than one occurrence. AFiche: handed to the providers.
  void EnvoyerRapport(StringView ANomClasse, StringView AMessage, int64_t APremiereOccurrenceUTCMs,
                      int64_t ADateUTCMs, int32_t ANombreOccurrences, StringView ACommentaire,
                      const IPtr<IInterface>& AFiche);

  // The GUI variant asks the user; the relay reports what it is told to. Never raises.
  void TraiterException(TObject* ASender, const std::exception& AException) override = 0;

 protected:
  // Plain message first: a class in both lists is shown, not ignored.
  TypeClassementException Classer(const std::exception& AException) const;

  virtual void EnvoyerRapportException(const std::exception& AException, int64_t ADateUTCMs,
                                       StringView ACommentaire, const IPtr<IInterface>& AFiche) = 0;

  // The installation's customer identifier; empty until the program knows one.
  virtual String IdClient() { return {}; }

 private:
  IBouclePrincipale& FBoucle;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IFournisseurQuiRapportErreur> FFournisseurQui;
  IPtr<IFournisseurConnexionRapportErreur> FFournisseurConnexion;
  IPtr<IInvocateurMultipleInterface> FFournisseurs;
  TypeTabClassesExceptions FClassesIgnorees;
  TypeTabClassesExceptions FClassesMessageSimple;
};

// "Cette erreur est apparue %d fois depuis le %s" for more than one occurrence, after the typed
// comment as "%s (%s)"; the comment alone otherwise.
String CommentaireRapportErreur(StringView ACommentaire, int32_t ANombreOccurrences,
                                int64_t APremiereOccurrenceUTCMs);
