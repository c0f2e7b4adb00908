/*
 * Holds what the kinds of delegation settings have in common: identity, protocol, forced entity
 * identifier, spaces and login modes, with their XML and binary forms. Decorations attached to an
 * object extend its XML: they are called after the common part, on the same node. A factory keeps
 * one instanciator per protocol; Recenser must have filled a protocol's place before
 * InstancierParametres can create settings for it, and Finaliser drops the table.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationAuthentification.h"

#include <array>
#include <memory>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Objets/Texte/TableauxChaines.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/TypesDelegation.h"

KZ_CHAINE_RESSOURCE(ParametresDelegationAuthentification, ProtocoleIncorrect,
                    u"Protocole incorrect :%s <> %s");
KZ_CHAINE_RESSOURCE(ParametresDelegationAuthentification, GuidIncorrect,
                    u"'%s' n'est pas un GUID correct");

namespace {

// The words of an attribute, split at spaces.
std::vector<String> Mots(StringView ATexte) {
  std::vector<String> mots = DecouperChaine(ATexte, u" ", -1, false);
  std::erase_if(mots, [](const String& AMot) { return AMot.empty(); });
  return mots;
}

using TableInstanciateurs =
    std::array<IPtr<IInstanciateurParametresDelegationAuthentification>, daOidc + 1>;
std::unique_ptr<TableInstanciateurs> GTableInstanciateurs;

}  // namespace

TGUID GuidDepuisTexte(StringView ATexte) {
  const std::optional<TGUID> guid = TGUID::Analyser(ATexte);
  if (!guid)
    throw EConvertError(Format(ChargerChaine(ParametresDelegationAuthentification_RS_GuidIncorrect),
                               {String(ATexte)}));
  return *guid;
}

TParametresDelegationAuthentification::TParametresDelegationAuthentification(
    IPtr<IAccesseurEspacesModesDeLogin> AAccesseur, TypeDelegationAuthentification AProtocole,
    const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant)
    : TImplemente(true),
      FAccesseurEspaces(std::move(AAccesseur)),
      FIdParametres(AIdParametres),
      FProtocole(AProtocole),
      FNom(ANom),
      FIdSourceIdentifiant(AIdSourceIdentifiant) {}

IPtr<IMetaInfoClasse> TParametresDelegationAuthentification::GetMetaInfoClasse() {
  return MetaInfoClasseDe<TParametresDelegationAuthentification>();
}

void TParametresDelegationAuthentification::RecenserInstanciateurs(IMetaInfoClasse&) {}

// Keeps the first non-empty identifier: a later call only switches it on or off. After urn:a, an
// empty text keeps urn:a but makes it inactive and returns false; urn:b then makes urn:a active
// again.
bool TParametresDelegationAuthentification::ForcerEntityId(StringView AEntityId) {
  if (FEntityIdForce.empty()) FEntityIdForce = String(AEntityId);
  FEntityIdForceActif = !AEntityId.empty();
  return FEntityIdForceActif;
}

void TParametresDelegationAuthentification::AjouterDecoration(const TGUID& AIID,
                                                              const IPtr<IInterface>& ADecoration) {
  // A decoration without a container is ignored, since it cannot be exposed as an interface of
  // this object. Only the identifier goes into the list; PourChaqueDecoration gets the object back
  // through QueryInterface.
  const IPtr<IAvecConteneur> avecConteneur = Supports<IAvecConteneur>(ADecoration);
  if (!avecConteneur) return;
  AjouterInterfaceDeleguee(AIID, avecConteneur.get());
  FDecorations.push_back(AIID);
}

template <class F>
void TParametresDelegationAuthentification::PourChaqueDecoration(F AFaire) {
  for (const TGUID& guid : FDecorations) {
    void* interface = nullptr;
    if (QueryInterface(guid, &interface) != S_OK) continue;
    // QueryInterface has already counted this reference, so it is adopted rather than counted
    // again; otherwise the decoration would leak.
    const IPtr<IInterface> decoration =
        IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
    if (auto d = Supports<IDecorationParametresDelegationAuthentification>(decoration)) AFaire(*d);
  }
}

void TParametresDelegationAuthentification::EcrireXml(TNoeudXml ANoeud, bool AComplet) {
  ANoeud.SetAttribut(u"Protocole", IdentifiantValeur(FProtocole));
  ANoeud.SetAttribut(u"Id", FIdParametres.Texte());
  ANoeud.SetAttribut(u"Nom", FNom);
  if (AComplet) {
    TXMLUtils::AjouterNoeudTexte(ANoeud, u"IdSourceIdentifiant", FIdSourceIdentifiant.Texte());
    if (!FEntityIdForce.empty()) {
      TNoeudXml entityId = TXMLUtils::AjouterNoeudTexte(ANoeud, u"EntityIdForce", FEntityIdForce);
      entityId.SetAttribut(u"Actif", FEntityIdForceActif ? u"true" : u"false");
    }
  }
  // Written only when true, as LireXml takes a missing attribute as false.
  if (FActif) ANoeud.SetAttribut(u"Actif", u"true");
  if (FAccesseurEspaces) {
    std::vector<String> espaces;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int ordinal = 0; ordinal <= 255; ++ordinal)
      if (FEspaces.Contient(TypeOrdinalEspace{static_cast<uint8_t>(ordinal)}))
        espaces.push_back(FAccesseurEspaces->NomEspace(static_cast<uint8_t>(ordinal)));
    const String texte = JoindreNonVides(espaces, u" ");
    if (!texte.empty()) ANoeud.SetAttribut(u"Espaces", texte);
  }
  std::vector<String> modes;
  // The bounds are the first and last modes tried: a mode added after ML_RovOzozezad is written
  // only if the bound moves.
  for (int ordinal = ML_ModeAdministratif; ordinal <= ML_RovOzozezad; ++ordinal)
    if (FModes.Contient(static_cast<TypeModeDeLogin>(ordinal)))
      modes.push_back(IdentifiantValeur(static_cast<TypeModeDeLogin>(ordinal)));
  if (!modes.empty()) ANoeud.SetAttribut(u"Modes", JoindreNonVides(modes, u" "));
  if (AComplet)
    PourChaqueDecoration([&](IDecorationParametresDelegationAuthentification& ADecoration) {
      ADecoration.EcrireXml(ANoeud);
    });
}

void TParametresDelegationAuthentification::LireXml(TNoeudXml ANoeud, int32_t AVersion) {
  const std::optional<TypeDelegationAuthentification> protocole =
      ValeurNommee<TypeDelegationAuthentification>(ANoeud.Attribut(u"Protocole"));
  // An unknown protocol ends the reading: the object is marked daAucune and its other fields keep
  // their values.
  if (!protocole) {
    FProtocole = daAucune;
    return;
  }
  FProtocole = *protocole;
  const TGUID id = GuidDepuisTexte(ANoeud.Attribut(u"Id"));
  // In version 2, Id names the identifier's source; the settings' own identifier is derived
  // further down.
  if (AVersion == 2)
    FIdSourceIdentifiant = id;
  else
    FIdParametres = id;
  FNom = ANoeud.Attribut(u"Nom");
  // Needs the name just read: the 16 bytes of its MD5 digest fill the 16 bytes of a GUID, so the
  // same name gives the same identifier at each reading.
  if (AVersion == 2) FIdParametres = TGUID::DepuisOctets(Md5Chaine(FNom).data());

  const TNoeudXml entityId = SelectionnerNoeud(ANoeud, u"EntityIdForce");
  FEntityIdForce = TXMLUtils::ValeurTexte(ANoeud, u"EntityIdForce", u"");
  // Without an Actif flag, a non-empty identifier counts as active; with Actif false it is kept
  // but not active.
  FEntityIdForceActif =
      entityId ? TXMLUtils::ValeurAttributBool(entityId, u"Actif", !FEntityIdForce.empty())
               : !FEntityIdForce.empty();

  if (AVersion > 2) {
    // An absent source leaves the current one in place; a malformed one raises.
    const String source = TXMLUtils::ValeurTexte(ANoeud, u"IdSourceIdentifiant", u"");
    if (!source.empty()) FIdSourceIdentifiant = GuidDepuisTexte(source);
    FActif = TXMLUtils::ValeurAttributBool(ANoeud, u"Actif", false);
  }
  if (FAccesseurEspaces) {
    for (const String& nom : Mots(ANoeud.Attribut(u"Espaces"))) {
      // Caught for each name, so an unknown space does not stop the following ones from being
      // read.
      try {
        FEspaces.Inclure(TypeOrdinalEspace{FAccesseurEspaces->OrdinalEspace(nom)});
      } catch (const Exception&) {
        // A space the product does not know is left out.
      }
    }
  }
  for (const String& nom : Mots(ANoeud.Attribut(u"Modes")))
    if (const auto mode = ValeurNommee<TypeModeDeLogin>(nom)) FModes.Inclure(*mode);
  PourChaqueDecoration([&](IDecorationParametresDelegationAuthentification& ADecoration) {
    ADecoration.LireXml(ANoeud);
  });
}

// Returns true or raises, never false; EstMemeProtocole is the test to use when a difference is
// acceptable.
bool TParametresDelegationAuthentification::VerifierProtocole(
    IParametresDelegationAuthentification* AAutre) {
  const TypeDelegationAuthentification autre = AAutre->GetProtocole();
  if (autre == FProtocole) return true;
  throw Exception(Format(ChargerChaine(ParametresDelegationAuthentification_RS_ProtocoleIncorrect),
                         {IdentifiantValeur(FProtocole), IdentifiantValeur(autre)}));
}

bool TParametresDelegationAuthentification::EstMemeProtocole(
    IParametresDelegationAuthentification* AAutre) {
  return AAutre->GetProtocole() == FProtocole;
}

void TParametresDelegationAuthentification::ReprendreEntityIdForce(
    IParametresDelegationAuthentification* AAutre) {
  // Goes through ForcerEntityId, so an identifier already held here is not replaced; the other's
  // only decides whether it is active.
  ForcerEntityId(AAutre->GetEntityIdForce());
}

void TParametresDelegationAuthentification::Identifier(const TGUID& AIdParametres, StringView ANom,
                                                       const TGUID& AIdSourceIdentifiant) {
  FIdParametres = AIdParametres;
  FNom = String(ANom);
  FIdSourceIdentifiant = AIdSourceIdentifiant;
}

// Deserialiser reads these five values in the same order, so both must change together. The active
// state, spaces, modes and decorations are not carried.
void TParametresDelegationAuthentification::Serialiser(IFormatter& AFormateur,
                                                       TypeClasseFormatSerialisation) {
  AFormateur.GetMethodesParametrees().Ecrire(FProtocole);
  AFormateur.EcrireGuid(FIdParametres);
  AFormateur.EcrireChaine(FNom);
  AFormateur.EcrireGuid(FIdSourceIdentifiant);
  AFormateur.EcrireChaine(GetEntityIdForce());
}

void TParametresDelegationAuthentification::Deserialiser(IFormatter& AFormateur,
                                                         TypeClasseFormatSerialisation) {
  FProtocole = AFormateur.GetMethodesParametrees().Lire<TypeDelegationAuthentification>();
  FIdParametres = AFormateur.LireGuid();
  FNom = AFormateur.LireChaine();
  FIdSourceIdentifiant = AFormateur.LireGuid();
  // On an object with no identifier yet, the text read is stored and is active unless empty.
  ForcerEntityId(AFormateur.LireChaine());
}

void AjouterInstanciateur(IMetaInfoClasse& AMetaInfo, const IPtr<IAvecConteneur>& AInstanciateur) {
  AMetaInfo.AjouterInterfaceDeleguee(IInstanciateur::IID, AInstanciateur.get());
}

IPtr<IParametresDelegationAuthentification>
TFabriqueDelegationAuthentification::InstancierParametres(
    TypeDelegationAuthentification ADelegation, const TGUID& AIdParametres, StringView ANom,
    const TGUID& AIdSourceIdentifiant) {
  // Tested before the table is indexed, whose last place is daOidc; a protocol with no
  // instanciator also gives null, so callers must handle it.
  if (!GTableInstanciateurs || ADelegation > daOidc) return nullptr;
  const auto& instanciateur = (*GTableInstanciateurs)[ADelegation];
  if (!instanciateur) return nullptr;
  return instanciateur->InstancierParametres(AIdParametres, ANom, AIdSourceIdentifiant);
}

void TFabriqueDelegationAuthentification::Recenser(
    TypeDelegationAuthentification ADelegation,
    IPtr<IInstanciateurParametresDelegationAuthentification> AInstanciateur) {
  if (ADelegation > daOidc) return;
  // The finalisation is registered only with a new table, so once for its lifetime; registering
  // the same protocol again replaces its instanciator.
  if (!GTableInstanciateurs) {
    GTableInstanciateurs = std::make_unique<TableInstanciateurs>();
    TClasseFinalisable::EnregistrerPourFinalisation<TFabriqueDelegationAuthentification>(
        cfFinalisationTardive);
  }
  (*GTableInstanciateurs)[ADelegation] = std::move(AInstanciateur);
}

// Releases the table's instanciators; afterwards InstancierParametres returns null until Recenser
// creates a new table.
void TFabriqueDelegationAuthentification::Finaliser() { GTableInstanciateurs.reset(); }
