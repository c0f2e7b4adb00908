/*
 * Builds the byte streams a load client sends and turns received frames back into messages. A call
 * is never written by hand: the library's own proxy or proxy list runs against an invoker that
 * records what it is asked to send, and that record becomes a TypeAppelChargeRelais. Requete wraps
 * such a call, Declaration a route announcement, and both go through MessageFlux, which ciphers
 * the block, frames it and puts the stream header in front. LireTrame goes the other way, from a
 * frame without its stream header. Chiffreur picks the key from the message flags in both
 * directions, so sending and reading follow the same rule.
 */
#include "tools/charge-relais/MessagesChargeRelais.h"

#include <functional>
#include <optional>

#include "CommunProduits/Base/TamponsFil.h"
#include "CommunProduits/Communication/EnTeteFlux.h"
#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/ChiffreursTrames.h"
#include "CommunProduits/Communication/Intermediaires/CleInterneTrames.h"
#include "CommunProduits/Communication/Intermediaires/CodageTrames.h"
#include "CommunProduits/Communication/Intermediaires/FormatTrames.h"
#include "CommunProduits/Communication/Services/ListeProxiesServicesInvocables.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "CommunProduits/Serialisation/FormatsSerialisation.h"
#include "tools/appels/ServicesAppels.h"

namespace {

// The format of a client interlocutor made without one of its own.
const TypeClasseFormatSerialisation kFormatClientChargeRelais = TFSTout::Classe();

// An invoker that keeps the call it is handed and answers nothing: the proxy's own serialisation
// gives the parameters, as it would for a real invoker.
class TInvocateurCaptureChargeRelais : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  KZ_CLASSE(TInvocateurCaptureChargeRelais, TObjetInterfacable)
  // AReponse, when given, answers the first call.
  explicit TInvocateurCaptureChargeRelais(uint32_t ATypeDeClient,
                                          std::optional<TBytes> AReponse = std::nullopt)
      : TImplemente(true), FTypeDeClient(ATypeDeClient), FReponse(std::move(AReponse)) {}

  uint32_t TypeDeClient() override { return FTypeDeClient; }
  bool EstSansReponse() override { return false; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override {
    return CreerReference<IContexteSerialisation, TContexteSerialisation>(nullptr);
  }
  TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                  int32_t AAutorisations, bool) override {
    // Must be read before Appel is filled on the next line, since afterwards it would be false
    // even for the first call. A later call replaces the recorded one and gets the exception, not
    // the answer, which has been moved out by then.
    const bool premier = !Appel;
    Appel = {AGuidService, ANumero, AAutorisations, std::move(ABlocParametres), {}};
    if (premier && FReponse) return std::move(*FReponse);
    // Throwing unwinds the proxy's method, which has no result to return; the callers catch it and
    // look at Appel instead.
    throw Exception(u"appel capturé");
  }

  std::optional<TypeAppelChargeRelais> Appel;

 private:
  const uint32_t FTypeDeClient;
  std::optional<TBytes> FReponse;
};

// The call that AAppel makes on the call services' proxy.
TypeAppelChargeRelais AppelServiceAppels(const std::function<void(IServiceAppels&)>& AAppel) {
  const IPtr<IProxyServiceInvocable> proxy =
      TProxyGeneriqueServiceInvocable::CreerPour<IServiceAppels>(
          DescriptionServiceAppels(), kTypeClientTous, false, kFormatClientChargeRelais);
  // Keeping a reference here lets Appel be read after the proxy's call has been unwound.
  const auto invocateur = CreerReference<TInvocateurCaptureChargeRelais>(kTypeClientTous);
  proxy->SetInvocateur(IPtr<IInvocateurService>(invocateur.get()));
  try {
    AAppel(*Supports<IServiceAppels>(proxy));
  } catch (const Exception&) {
  }
  // The catch above also swallows a failure that came before the invoker was reached, for instance
  // while the parameters were being serialised. Appel is then still empty, and this is where that
  // shows.
  if (!invocateur->Appel) throw Exception(u"le service d'appels n'a rien appelé");
  return *invocateur->Appel;
}

// A proxy loading through AInvocateur: its annex-data manager, when the answer gave one. What
// may follow the loading (the verification of constraints) is not answered, hence the error.
IPtr<IGestionDonneesAnnexes> ChargerProxiesPar(TInvocateurCaptureChargeRelais& AInvocateur) {
  // Declared outside the try so that a manager obtained before the exception survives it.
  TListeProxiesServicesInvocables liste;
  IPtr<IGestionDonneesAnnexes> gestion;
  try {
    // The temporary reference is released after the call, so AInvocateur must already be held by
    // the caller, as both callers do with CreerReference.
    liste.ChargerProxiesDistants(IPtr<IInvocateurService>(&AInvocateur), kFormatClientChargeRelais,
                                 gestion);
  } catch (const Exception&) {
  }
  return gestion;
}

}  // namespace

// Replays a recorded answer: the invoker returns AReponseChargement to the list's first call and
// throws on the next one. The result stays null when loading fails before a manager is set.
IPtr<IGestionDonneesAnnexes> GestionDonneesAnnexes(const TBytes& AReponseChargement) {
  const auto invocateur =
      CreerReference<TInvocateurCaptureChargeRelais>(kTypeClientTous, AReponseChargement);
  return ChargerProxiesPar(*invocateur);
}

TypeAppelChargeRelais AppelInstallerCle(const TBytes& ACle) {
  return AppelServiceAppels([&](IServiceAppels& AService) { AService.InstallerCle(ACle); });
}

TypeAppelChargeRelais AppelEcho(const TBytes& AOctets) {
  return AppelServiceAppels([&](IServiceAppels& AService) { AService.Echo(AOctets); });
}

// With no answer to give, the invoker throws on the list's first call, so loading stops there and
// that call is the one returned.
TypeAppelChargeRelais AppelChargementProxies(uint32_t ATypeDeClient) {
  const auto invocateur = CreerReference<TInvocateurCaptureChargeRelais>(ATypeDeClient);
  ChargerProxiesPar(*invocateur);
  if (!invocateur->Appel) throw Exception(u"le chargement des proxies n'a rien appelé");
  return *invocateur->Appel;
}

TMessagesChargeRelais::TMessagesChargeRelais() {
  TBytes cle = Desoffusquer(CleInterneTramesOffusquee());
  FChiffreur = ChiffreurTramesCleInterne(cle);
  // The deciphered key is wiped once the cipher has been made from it, so this buffer does not
  // keep it in clear.
  Effacer(cle);
}

TBytes TMessagesChargeRelais::Declaration(const TGUID& AId, int32_t ARoles,
                                          const IPtr<IRefJsonObject>& AInfo,
                                          const IPtr<IRefJsonObject>& ACanal) const {
  TypeInfoInterlocuteurConnectePortable route;
  route.Identifiant = route.IdCible = route.IdInterlocuteurOrig = AId;
  route.Roles = ARoles;
  // As a real interlocutor describes itself: its application's description, then what it is.
  TJson description = AInfo ? AInfo->GetObjetJson() : TJson::object();
  // Set after AInfo's content is copied in, so these three keys replace entries of the same name;
  // AInfo itself is left unchanged.
  description["type"] = "endpoint";
  description["id"] = AId.TexteUtf8();
  description["roles"] = ARoles;
  route.InfoProtection = NouveauRefJsonObject(std::move(description));
  route.InfoItineraire = {{nullptr, true, AId, nullptr}, {ACanal, false, TGUID(), nullptr}};
  // No session cipher is passed, so this relies on kAutorisationsDeclarations carrying
  // kMessageChiffrementInterne; without that flag Chiffreur would throw.
  return MessageFlux(kAutorisationsDeclarations, AId, kCibleDeclarationsRoutage, 0,
                     EcrireDeclarationsRoutage({AId, {route}}));
}

TBytes TMessagesChargeRelais::Requete(const TGUID& ASource, const TGUID& ACible, int32_t AEchange,
                                      const TypeAppelChargeRelais& AAppel,
                                      IChiffreur* ASession) const {
  // The request flag is added here; the call's own flags still decide the key and the compression.
  return MessageFlux(AAppel.Autorisations | kMessageRequete, ASource, ACible, AEchange,
                     EcrireMessageRequete(AAppel.GuidService, AAppel.IndiceMethode,
                                          AAppel.Parametres, AAppel.DonneesAnnexes),
                     ASession);
}

IChiffreur& TMessagesChargeRelais::Chiffreur(int32_t AAutorisations, IChiffreur* ASession) const {
  // The flag wins over ASession: a message marked for the built-in key uses it even when a session
  // cipher is given.
  if (AAutorisations & kMessageChiffrementInterne) return *FChiffreur;
  if (!ASession) throw Exception(u"Clé de chiffrement non définie.");
  return *ASession;
}

TBytes TMessagesChargeRelais::MessageFlux(int32_t AAutorisations, const TGUID& ASource,
                                          const TGUID& ACible, int32_t AEchange,
                                          std::span<const uint8_t> ADonnees,
                                          IChiffreur* ASession) const {
  // Ciphered after the frame's room, as an intermediary does: the frame is made in place.
  TypeSousMessage sousMessage{AAutorisations, TBytes(kPlaceEnTeteSousMessage),
                              kPlaceEnTeteSousMessage};
  // The clear header records the data's size before compression. It is ciphered together with the
  // data as one block, passed as two pieces to avoid joining them first.
  const auto enTete = EnTeteBlocClair(AAutorisations, ASource, ACible, AEchange, ADonnees.size());
  const std::span<const uint8_t> morceaux[] = {enTete, ADonnees};
  CompresserChiffrerBloc(Chiffreur(AAutorisations, ASession), morceaux,
                         AAutorisations & kMessageACompresser, sousMessage.Chiffre);
  std::vector<TypeSousMessage> lot;
  lot.push_back(std::move(sousMessage));
  const TBytes trame = ConstruireTrame(kVersionTrames, std::move(lot));
  uint8_t enTeteFlux[EnTeteFlux::kTaille];
  // The size is known only once the frame is built, and it leaves out the stream header: a
  // 100-byte frame is announced as 100 and gives a stream of kTaille + 100 bytes.
  EcrireEnTeteFlux(static_cast<uint32_t>(trame.size()), enTeteFlux);
  TBytes flux;
  flux.reserve(EnTeteFlux::kTaille + trame.size());
  flux.insert(flux.end(), std::begin(enTeteFlux), std::end(enTeteFlux));
  flux.insert(flux.end(), trame.begin(), trame.end());
  return flux;
}

std::vector<TypeMessageRecuChargeRelais> TMessagesChargeRelais::LireTrame(
    std::span<const uint8_t> ATrame, size_t& AIgnores, IChiffreur* ASession) const {
  // The length is tested first, so a frame too short to hold its header is refused before its
  // version is read.
  if (ATrame.size() < kTailleEnTeteTrame || LireEntierTrame(ATrame, 0) != kVersionTrames)
    throw Exception(kMessageFormatIncorrect);
  std::vector<TypeMessageRecuChargeRelais> messages;
  TTamponFil clair;
  for (const std::span<const uint8_t> sousMessage : DecouperTrame(ATrame)) {
    // The flags travel in clear as the first four bytes, because they choose the key and the
    // decompression; the ciphered block starts right after them.
    const int32_t autorisations = LireEntierTrame(sousMessage, 0);
    if (!(autorisations & kMessageChiffrementInterne) && !ASession) {
      // Added to the caller's count, which is not reset here. With three sub-messages, the second
      // under a session key and no ASession, two messages come back and AIgnores grows by one.
      ++AIgnores;
      continue;
    }
    // The configured maximum message size is passed as the limit on the output. An exception here
    // drops the messages already read from this frame, while AIgnores keeps its increments.
    DechiffrerDecompresserBloc(Chiffreur(autorisations, ASession), sousMessage.subspan(4),
                               autorisations & kMessageACompresser,
                               OptionsLibrairies().Interlocuteur.TailleMaxMessage, *clair);
    const TypeBlocClair bloc = LireBlocClair(*clair, autorisations);
    // The data is copied into the message because clair is reused for the next sub-message.
    messages.push_back({autorisations, bloc.IdSource, bloc.IdCible, bloc.IdEchange,
                        TBytes(bloc.Donnees.begin(), bloc.Donnees.end())});
  }
  return messages;
}
