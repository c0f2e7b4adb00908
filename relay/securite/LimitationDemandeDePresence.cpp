/*
 * Decides on the UDP thread whether a presence datagram deserves an answer, and keeps on the main
 * thread a bounded table of the instants when the limit was exceeded. Admettre applies its tests
 * from the cheapest to the per-source count; when it starts a silence, its callback posts the
 * instant to the main thread, where AjouterEvenementLimitation stores it. Limits travel the other
 * way, through the atomics that SetLimites writes.
 */
#include "relay/securite/LimitationDemandeDePresence.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"

namespace {

// Reversed on purpose: the later instant compares as smaller and so comes first. Equal instants
// must give 0, on which the index's uniqueness rests.
int ComparerInstants(void*, const void* A, const void* B, int32_t) {
  const double a = static_cast<const TypeEvenementLimitationDemandeDePresence*>(A)->HeureEvenement;
  const double b = static_cast<const TypeEvenementLimitationDemandeDePresence*>(B)->HeureEvenement;
  return a > b ? -1 : (a < b ? 1 : 0);
}

// An IPv4 address whole, an IPv6 address by its /64, in one key.
uint64_t CleSource(const TBytes& ASource) {
  uint64_t cle = 0;
  std::memcpy(&cle, ASource.data(), std::min<size_t>(ASource.size(), 8));
  // The complement separates the two families: 2001:db8::/64 starts with the bytes 20 01 0d b8
  // followed by four zeros, which would otherwise be the key of the IPv4 address 32.1.13.184.
  return ASource.size() == 4 ? cle : ~cle;
}

}  // namespace

TXiEvenementLimitationDemandeDePresence::TXiEvenementLimitationDemandeDePresence()
    : FOrdre(Creer<TIndexComparaison_>(
          this, nullptr, TComparateurContenu_{&ComparerInstants, nullptr},
          std::vector<const TInfoChamp*>{}, TAuxDeclIndex::ModeTousArticles(true), nullptr)) {}

bool TAdmissionSignalerPresence::Admettre(std::span<const uint8_t> ADatagramme,
                                          const TBytes& ASource, uint16_t APort, int64_t ATick) {
  if (ADatagramme.size() < std::size(kEnteteCorpsVerifie) || APort == 0 ||
      !std::equal(std::begin(kEnteteCorpsVerifie), std::end(kEnteteCorpsVerifie),
                  ADatagramme.begin()))
    return false;
  const int64_t seconde = ATick / 1000;
  if (seconde != FSeconde) {
    FSeconde = seconde;
    FNombreDansSeconde = 0;
    FReponsesParSource.clear();
  }
  // Counted before the silence test, so datagrams refused during a silence still fill their
  // second. If a silence ends at tick 22345 and more than the limit came since 22000, the next
  // datagram starts another one.
  ++FNombreDansSeconde;
  if (ATick < FFinLimitation) return false;
  // With a limit of 5, the sixth datagram of the second gets here. At tick 12345, a delay of 10
  // ends the silence at 22345, and a delay of 0 ends it at 13000.
  if (FNombreDansSeconde > FNombreParSeconde.load(std::memory_order_relaxed)) {
    const uint32_t delai = FDelaiSecondes.load(std::memory_order_relaxed);
    FFinLimitation = delai == 0 ? (seconde + 1) * 1000 : ATick + int64_t{delai} * 1000;
    if (FSurSaturation) FSurSaturation(ATick);
    return false;
  }
  const uint64_t cle = CleSource(ASource);
  auto source = FReponsesParSource.find(cle);
  if (source == FReponsesParSource.end()) {
    // A full map refuses new sources only; those already in it keep their remaining answers until
    // the second changes.
    if (FReponsesParSource.size() >= kSourcesParSeconde) return false;
    source = FReponsesParSource.emplace(cle, 0).first;
  }
  if (source->second >= kReponsesParSource) return false;
  ++source->second;
  return true;
}

// The callback holds its own copy of the shared pointer, so a call still queued can test it after
// this object is gone. FVivant must therefore be built before FAdmission. The tick is converted
// before posting, so the row holds the instant of the saturation and not that of the queued call.
TLimitationDemandeDePresence::TLimitationDemandeDePresence()
    : FTable(CreerPossede<TXiEvenementLimitationDemandeDePresence>()),
      FVivant(std::make_shared<TLimitationDemandeDePresence*>(this)),
      FAdmission([vivant = FVivant](int64_t ATick) {
        const TDateTime heure = TickEnDateTime(ATick, false);
        PosterAppelThreadPrincipal([vivant, heure] {
          if (*vivant) (*vivant)->AjouterEvenementLimitation(heure);
        });
      }) {}

TLimitationDemandeDePresence::~TLimitationDemandeDePresence() { *FVivant = nullptr; }

// The plain fields serve the getters, the admission's copies the UDP thread. A silence already
// running keeps its end; new limits count from the next test.
void TLimitationDemandeDePresence::SetLimites(uint32_t ANombreParSeconde, uint32_t ADelaiSecondes) {
  FNombreParSecondeMaximum = ANombreParSeconde;
  FDelaiLimitationEnSecondes = ADelaiSecondes;
  FAdmission.SetLimites(ANombreParSeconde, ADelaiSecondes);
}

void TLimitationDemandeDePresence::AjouterEvenementLimitation(TDateTime AHeure) {
  FTable->AjouterArticle({AHeure});
  // Most recent first, so everything from position 1000 on is the oldest part: with 1001 rows, one
  // goes.
  const std::vector<uint32_t> numeros = FTable->NumerosRecentsDabord();
  if (numeros.size() > kNombreMaxEvenements)
    FTable->SupprimerArticles(std::span(numeros).subspan(kNombreMaxEvenements));
}

std::vector<double> TLimitationDemandeDePresence::ListeEvenementsLimitationDemandeDePresence() {
  std::vector<double> instants;
  for (uint32_t numero : FTable->NumerosRecentsDabord())
    instants.push_back(FTable->Contenu(numero)->HeureEvenement);
  return instants;
}

String TLimitationDemandeDePresence::
    ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence() {
  const std::vector<double> instants = ListeEvenementsLimitationDemandeDePresence();
  // An empty string keeps the table's title out of a report that has no saturation to show.
  if (instants.empty()) return {};
  String html =
      u"<BR><TABLE cellspacing=\"0\" cellpadding=\"0\" width=300px>"
      u"<TR><TD COLSPAN=2 class=titreborddroit>Saturation du serveur sur le réseau local</TD></TR>";
  for (double instant : instants)
    html += u"<TR><TD class=contenubordgauche >" + FormatDateTime(u"dd'/'mm'/'yyyy", instant) +
            u"</TD><TD class=contenuborddroit>" + FormatDateTime(u"hh':'nn':'ss", instant) +
            u"</TD></TR>";
  return html + u"</TABLE><BR>";
}
