/*
 * Builds the answer that the responder sends to a discovery request. The description is first
 * formatted as XML text, then encoded and wrapped into one datagram. Nothing here keeps state, so
 * equal descriptions give equal text.
 */
#include "relay/signalement/MessageSignalement.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"

String DescriptionSignalement(const TypeDescriptionSignalement& ADescription) {
  const auto& d = ADescription;
  // The values are taken by position, so the list after the text must keep the order of the
  // elements. The three NumeroVersion elements share one name: just their order tells a reader
  // which number is which.
  return Format(
      u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      u"  <Root>\r\n"
      u"    <GenreProduit>%s</GenreProduit>\r\n"
      u"    <GenreApplication>%s</GenreApplication>\r\n"
      u"    <GenreProcess>%s</GenreProcess>\r\n"
      u"    <NumeroVersion>%d</NumeroVersion>\r\n"
      u"    <NumeroVersion>%d</NumeroVersion>\r\n"
      u"    <NumeroVersion>%d</NumeroVersion>\r\n"
      u"    <StrVersion>%s</StrVersion>\r\n"
      u"    <PaysDistribution>%s</PaysDistribution>\r\n"
      u"    <VersionWindows></VersionWindows>\r\n"
      u"    <NomFichier>inconnu ici</NomFichier>\r\n"
      u"    <Host>%s</Host>\r\n"
      u"    <PortTcp>%d</PortTcp>\r\n"
      u"    <IdentServeurDonnees>0</IdentServeurDonnees>\r\n"
      u"    <NomPlanning/>\r\n"
      u"    <IdentifiantBase/>\r\n"
      u"    <EstUneBaseClient>false</EstUneBaseClient>\r\n"
      u"  </Root>",
      {d.GenreProduit, d.GenreApplication, d.GenreProcess, int64_t{d.NumeroVersion[0]},
       int64_t{d.NumeroVersion[1]}, int64_t{d.NumeroVersion[2]}, d.StrVersion, d.PaysDistribution,
       d.Host, int64_t{d.PortTcp}});
}

TBytes ConstruireMessageSignalement(const TypeDescriptionSignalement& ADescription) {
  // The text becomes UTF-8, as its XML declaration says, before the wrapping, which works on
  // bytes.
  const std::string texte = EnUtf8(DescriptionSignalement(ADescription));
  return ConstruireCorpsVerifie(TBytes(texte.begin(), texte.end()));
}
