/*
 * Gives a memo character formats by keeping them beside the document instead of in it. TFormats
 * holds one index per document position into a table of distinct formats; ContenuChange keeps the
 * indexes in step with the text, EcrireFormat merges new fields into them, and MontrerFormats lays
 * the result over the block layouts. LireFormat goes the other way and sums up a range as one
 * record. WndProc turns the platform's messages into these calls, and TTextAttributes goes through
 * the same messages, while TParaAttributes works on the document's blocks directly.
 */
#include "CommunProduits/Affichage/Plateforme/EditionsRiches.h"

#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Affichage/Plateforme/Qt/ZoneTexte.h"

namespace {

// Each effect bit has the value of its mask bit, CFE_AUTOCOLOR that of CFM_COLOR, so masking with
// kEffets picks the effects a record really sets.
constexpr uint32_t kEffets = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_AUTOCOLOR;
// The fields handled here; Fusionner drops the other bits of a record's mask.
constexpr uint32_t kMasques = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                              CFM_UNDERLINETYPE | CFM_FACE | CFM_COLOR | CFM_SIZE;
// A record shorter than this is not one.
constexpr uint32_t kTailleCharFormat = offsetof(CHARFORMAT2, wWeight);

// The platform's underline colours by index (0, the text's colour, is not in it).
const QColor kCouleursSouligne[16] = {{},
                                      {0, 0, 0},
                                      {0, 0, 255},
                                      {0, 255, 255},
                                      {0, 255, 0},
                                      {255, 0, 255},
                                      {255, 0, 0},
                                      {255, 255, 0},
                                      {255, 255, 255},
                                      {0, 0, 128},
                                      {0, 128, 128},
                                      {0, 128, 0},
                                      {128, 0, 128},
                                      {128, 0, 0},
                                      {128, 128, 0},
                                      {128, 128, 128}};

// Red is in the low byte: 0x000000FF is pure red and 0x00FF0000 pure blue.
QColor DepuisColorRef(uint32_t ACouleur) {
  return QColor(ACouleur & 0xFF, (ACouleur >> 8) & 0xFF, (ACouleur >> 16) & 0xFF);
}

QTextCharFormat::UnderlineStyle StyleSouligne(uint8_t AType) {
  switch (AType) {
    case CFU_UNDERLINENONE:
      return QTextCharFormat::NoUnderline;
    case CFU_UNDERLINEDOTTED:
      return QTextCharFormat::DotLine;
    case CFU_UNDERLINEDASH:
      return QTextCharFormat::DashUnderline;
    case CFU_UNDERLINEDASHDOT:
      return QTextCharFormat::DashDotLine;
    case CFU_UNDERLINEDASHDOTDOT:
      return QTextCharFormat::DashDotDotLine;
    case CFU_UNDERLINEWAVE:
      return QTextCharFormat::WaveUnderline;
    // Types without a counterpart here are shown as a single line.
    default:
      return QTextCharFormat::SingleUnderline;
  }
}

bool EstBlanc(QChar ACaractere) {
  return ACaractere.isSpace() || ACaractere == QChar::ParagraphSeparator;
}

// Words break at blanks and punctuation: 0 a word's character, 1 punctuation, 2 a blank.
int ClasseCaractere(QChar ACaractere) {
  if (EstBlanc(ACaractere)) return 2;
  if (ACaractere.isPunct() || ACaractere.isSymbol()) return 1;
  return 0;
}

}  // namespace

// The fields a position's format sets itself (by CFM_ mask), over the control's font.
struct TFormatCaractere {
  // Says which of the other fields count. A format that clears bold has CFM_BOLD here without the
  // effect, and so differs from one that says nothing of bold.
  uint32_t Masque = 0;
  uint32_t Effets = 0;
  uint32_t Couleur = 0;  // 0x00BBGGRR
  String Nom;
  int32_t Hauteur = 0;  // twips
  uint8_t TypeSouligne = 0;
  uint8_t CouleurSouligne = 0;
  bool operator==(const TFormatCaractere&) const = default;

  // Lays a record over this format: fields outside its mask keep their value, and the masks add
  // up.
  void Fusionner(const CHARFORMAT2& AFormat) {
    const uint32_t masque = AFormat.dwMask & kMasques;
    if (masque & (CFM_UNDERLINE | CFM_UNDERLINETYPE)) {
      // One underline: a type set underlines, the effect cleared removes it.
      uint8_t type = TypeSouligne;
      if (masque & CFM_UNDERLINETYPE) {
        type = AFormat.bUnderlineType;
        // Four bits give 0 to 15, the range of kCouleursSouligne.
        CouleurSouligne = AFormat.bUnderlineColor & 0x0F;
      }
      if (masque & CFM_UNDERLINE) {
        // Setting the plain effect keeps a type already there: a wavy underline stays wavy, and
        // only "none" becomes a single line.
        if (!(AFormat.dwEffects & CFE_UNDERLINE))
          type = CFU_UNDERLINENONE;
        else if (type == CFU_UNDERLINENONE)
          type = CFU_UNDERLINE;
      }
      TypeSouligne = type;
      // Both bits go in together whichever came, since EnQt looks at CFM_UNDERLINETYPE alone.
      Masque |= CFM_UNDERLINE | CFM_UNDERLINETYPE;
      Effets = (Effets & ~CFE_UNDERLINE) | (type ? CFE_UNDERLINE : 0);
    }
    // The underline is left out because it has just been derived from the type. The automatic
    // colour comes along with CFM_COLOR, so a record with a plain colour clears it.
    const uint32_t effets = masque & kEffets & ~CFE_UNDERLINE;
    Effets = (Effets & ~effets) | (AFormat.dwEffects & effets);
    if (masque & CFM_COLOR) Couleur = AFormat.crTextColor;
    if (masque & CFM_FACE) Nom = String(AFormat.szFaceName);
    if (masque & CFM_SIZE) Hauteur = AFormat.yHeight;
    Masque |= masque;
  }

  // The toolkit's format of the fields set, to lay over the widget's font.
  QTextCharFormat EnQt(int32_t APixelsPerInch) const {
    // A field outside the mask stays unset in the toolkit's format, which lets the widget's font
    // show through.
    QTextCharFormat format;
    if (Masque & CFM_BOLD) format.setFontWeight(Effets & CFE_BOLD ? QFont::Bold : QFont::Normal);
    if (Masque & CFM_ITALIC) format.setFontItalic(Effets & CFE_ITALIC);
    if (Masque & CFM_STRIKEOUT) format.setFontStrikeOut(Effets & CFE_STRIKEOUT);
    if (Masque & CFM_UNDERLINETYPE) {
      format.setUnderlineStyle(StyleSouligne(TypeSouligne));
      // Index 0 sets no colour, and the line then takes the text's.
      if (CouleurSouligne) format.setUnderlineColor(kCouleursSouligne[CouleurSouligne]);
    }
    if ((Masque & CFM_COLOR) && !(Effets & CFE_AUTOCOLOR))
      format.setForeground(DepuisColorRef(Couleur));
    if (Masque & CFM_FACE) format.setFontFamilies({EnQString(Nom)});
    // There are 1440 twips to the inch: 200 twips (10 points) at 96 pixels per inch give 200 * 96
    // / 1440 = 13 pixels, rounded down.
    if (Masque & CFM_SIZE)
      format.setProperty(QTextFormat::FontPixelSize, Hauteur * APixelsPerInch / 1440);
    return format;
  }
};

// One format index per document position (0: none of its own), and the distinct formats.
class TCustomRichEdit::TFormats {
 public:
  // Entry 0 is the format that sets nothing. Entries are only ever added, so an index once given
  // out stays valid.
  std::vector<TFormatCaractere> Table{TFormatCaractere{}};
  // As long as the document's characterCount, which includes the separator that ends the last
  // block.
  std::vector<uint32_t> Index;

  // Finds an equal format or adds it. Adding may move the table, so a reference into it must not
  // be held across this call.
  uint32_t Indice(const TFormatCaractere& AFormat) {
    const auto it = std::find(Table.begin(), Table.end(), AFormat);
    if (it != Table.end()) return static_cast<uint32_t>(it - Table.begin());
    Table.push_back(AFormat);
    return static_cast<uint32_t>(Table.size() - 1);
  }
};

TCustomRichEdit::TCustomRichEdit(TCleComposant ACle, TComponent* AOwner)
    : TCustomMemo(ACle, AOwner), FFormats(std::make_unique<TFormats>()) {}

TCustomRichEdit::~TCustomRichEdit() = default;

TZoneTexte* TCustomRichEdit::CreerZone(THoteFenetre& AHote) {
  auto* zone = new TZoneTexteDe<QTextEdit>(&AHote);
  // Pasted rich text comes in as plain text; formats are set through FFormats alone.
  zone->setAcceptRichText(false);
  return zone;
}

void TCustomRichEdit::CreateWnd() {
  TCustomMemo::CreateWnd();
  // The document must exist before it can be counted. Every position starts without a format of
  // its own; an empty document still counts one character.
  FFormats->Index.assign(static_cast<size_t>(ZoneDocument().Document().characterCount()), 0);
}

// Replays a change of the document on the indexes: the removed ones go, and the added ones copy
// their left neighbour. With indexes 0 2 2 0 for "abc" and its end, a character typed at position
// 3 gives 0 2 2 2 0. At position 0 there is no neighbour and the new text takes none.
void TCustomRichEdit::ContenuChange(int32_t APosition, int32_t ARetires, int32_t AAjoutes) {
  std::vector<uint32_t>& index = FFormats->Index;
  const auto debut =
      static_cast<size_t>(std::clamp<int32_t>(APosition, 0, static_cast<int32_t>(index.size())));
  // The removed count is bounded by what the index still holds after the start, so that the erase
  // stays inside the vector.
  const size_t retires = std::min(static_cast<size_t>(std::max(ARetires, 0)), index.size() - debut);
  // What is typed takes the format of what comes before it.
  const uint32_t voisin = debut > 0 ? index[debut - 1] : 0;
  index.erase(index.begin() + static_cast<ptrdiff_t>(debut),
              index.begin() + static_cast<ptrdiff_t>(debut + retires));
  index.insert(index.begin() + static_cast<ptrdiff_t>(debut),
               static_cast<size_t>(std::max(AAjoutes, 0)), voisin);
  // The document's own count has the last word, whatever the reported numbers added up to.
  index.resize(static_cast<size_t>(ZoneDocument().Document().characterCount()), 0);
  MontrerFormats(APosition, APosition + AAjoutes);
}

// Rebuilds the display formats of each block that [ADebut, AFin] touches. They go into the
// layouts, not into the document's text, so showing them adds no undo step.
void TCustomRichEdit::MontrerFormats(int32_t ADebut, int32_t AFin) {
  QTextDocument& document = ZoneDocument().Document();
  const std::vector<uint32_t>& index = FFormats->Index;
  const int32_t ppp = FFont.GetPixelsPerInch();
  // Marking contents dirty makes the document signal a change although no text changed, hence
  // FMuet. The earlier value is put back at the end, so a caller that had already raised it keeps
  // it raised.
  const bool muet = std::exchange(FMuet, true);
  for (QTextBlock bloc = document.findBlock(ADebut); bloc.isValid() && bloc.position() <= AFin;
       bloc = bloc.next()) {
    // setFormats replaces all the ranges of a layout, so a block is always redone whole even when
    // one character changed.
    QList<QTextLayout::FormatRange> plages;
    const int debut = bloc.position();
    // A block's length counts its separator, which has nothing to show.
    const int longueur = std::min<int>(bloc.length() - 1, static_cast<int>(index.size()) - debut);
    for (int i = 0; i < longueur;) {
      // Neighbouring positions with the same index make one range, counted from the block's start:
      // 0 2 2 0 gives a single range at 1 of length 2. Index 0 needs none.
      const uint32_t format = index[static_cast<size_t>(debut + i)];
      int j = i + 1;
      while (j < longueur && index[static_cast<size_t>(debut + j)] == format) ++j;
      if (format) plages.push_back({i, j - i, FFormats->Table[format].EnQt(ppp)});
      i = j;
    }
    bloc.layout()->setFormats(plages);
    document.markContentsDirty(debut, bloc.length());
  }
  FMuet = muet;
}

// Describes the selection, the whole text or the control's font in one record. Returns false when
// the record is too short to be filled.
bool TCustomRichEdit::LireFormat(WPARAM AQuoi, CHARFORMAT2& AFormat) {
  if (AFormat.cbSize < kTailleCharFormat) return false;
  // The shorter form of the record ends before the underline's type and colour, which are then
  // neither written nor announced in the mask.
  const bool complet = AFormat.cbSize >= sizeof(CHARFORMAT2);
  // The control's font, then what the positions set over it.
  TFormatCaractere base;
  // The base sets every field, so each merged format below is complete and can be compared field
  // by field.
  base.Masque = kMasques;
  const TFontStyles style = FFont.GetStyle();
  base.Effets = ((style & fsBold) ? CFE_BOLD : 0) | ((style & fsItalic) ? CFE_ITALIC : 0) |
                ((style & fsUnderline) ? CFE_UNDERLINE : 0) |
                ((style & fsStrikeOut) ? CFE_STRIKEOUT : 0);
  base.TypeSouligne = (style & fsUnderline) ? CFU_UNDERLINE : CFU_UNDERLINENONE;
  base.Couleur = static_cast<uint32_t>(ColorToRGB(FFont.GetColor()));
  base.Nom = FFont.GetName();
  // A point is 20 twips.
  base.Hauteur = FFont.GetSize() * 20;
  std::vector<TFormatCaractere> formats;
  if (AQuoi & (SCF_SELECTION | SCF_ALL)) {
    const QTextCursor curseur = ZoneDocument().Curseur();
    int32_t debut = (AQuoi & SCF_ALL) ? 0 : curseur.selectionStart();
    int32_t fin =
        (AQuoi & SCF_ALL) ? ZoneDocument().Document().characterCount() - 1 : curseur.selectionEnd();
    // No selection: the format of what the caret follows.
    if (debut == fin) {
      debut = std::max(debut - 1, 0);
      fin = debut + 1;
    }
    const std::vector<uint32_t>& index = FFormats->Index;
    for (int32_t i = debut; i < fin && i < static_cast<int32_t>(index.size()); ++i) {
      TFormatCaractere format = base;
      const TFormatCaractere& propre = FFormats->Table[index[static_cast<size_t>(i)]];
      // The position's own format is put into a record so that Fusionner applies the same rules as
      // when it was set.
      CHARFORMAT2 champs{};
      champs.dwMask = propre.Masque;
      champs.dwEffects = propre.Effets;
      champs.crTextColor = propre.Couleur;
      // At most 31 units are copied into the zeroed record, so the name always ends with a null.
      std::copy_n(propre.Nom.c_str(), std::min<size_t>(propre.Nom.size() + 1, 31),
                  champs.szFaceName);
      champs.yHeight = propre.Hauteur;
      champs.bUnderlineType = propre.TypeSouligne;
      champs.bUnderlineColor = propre.CouleurSouligne;
      format.Fusionner(champs);
      formats.push_back(std::move(format));
    }
  }
  // Without a range, as for the default format, the control's font alone is described.
  if (formats.empty()) formats.push_back(base);
  // A field that differs across the range is left out of the mask, as the platform does.
  const TFormatCaractere& premier = formats.front();
  uint32_t masque = kMasques;
  for (const TFormatCaractere& format : formats) {
    // Effects and masks share their bits, so a differing effect clears its own mask bit. For a
    // bold character followed by a plain one, CFM_BOLD goes and the other fields stay.
    masque &= ~((format.Effets ^ premier.Effets) &
                (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT));
    if (format.Couleur != premier.Couleur || ((format.Effets ^ premier.Effets) & CFE_AUTOCOLOR))
      masque &= ~CFM_COLOR;
    if (format.Nom != premier.Nom) masque &= ~CFM_FACE;
    if (format.Hauteur != premier.Hauteur) masque &= ~CFM_SIZE;
    if (format.TypeSouligne != premier.TypeSouligne ||
        format.CouleurSouligne != premier.CouleurSouligne)
      masque &= ~(CFM_UNDERLINETYPE | CFM_UNDERLINE);
  }
  if (!complet) masque &= ~CFM_UNDERLINETYPE;
  AFormat.dwMask = masque;
  // The values are those of the first character, even for fields that the mask leaves out.
  AFormat.dwEffects = premier.Effets;
  AFormat.crTextColor = premier.Couleur;
  AFormat.yHeight = premier.Hauteur;
  std::fill(std::begin(AFormat.szFaceName), std::end(AFormat.szFaceName), u'\0');
  std::copy_n(premier.Nom.c_str(), std::min<size_t>(premier.Nom.size(), 31), AFormat.szFaceName);
  if (complet) {
    AFormat.bUnderlineType = premier.TypeSouligne;
    AFormat.bUnderlineColor = premier.CouleurSouligne;
  }
  return true;
}

// Applies the masked fields to the selection, to the whole text, or, with neither flag, to the
// control's font. Returns false for a record that is too short.
bool TCustomRichEdit::EcrireFormat(WPARAM AQuoi, const CHARFORMAT2& AFormat) {
  if (AFormat.cbSize < kTailleCharFormat) return false;
  CHARFORMAT2 format = AFormat;
  if (AFormat.cbSize < sizeof(CHARFORMAT2)) format.dwMask &= ~CFM_UNDERLINETYPE;
  // The name is ended here because the caller's record may fill all 32 units.
  format.szFaceName[31] = 0;
  if (!(AQuoi & (SCF_SELECTION | SCF_ALL))) {
    // The default format is the control's font.
    TFontStyles style = FFont.GetStyle();
    // Three outcomes: a bit outside the mask leaves the style alone, otherwise the effect bit sets
    // or clears it.
    const auto effet = [&](uint32_t AMasque, TFontStyles AStyle) {
      if (format.dwMask & AMasque)
        style = (format.dwEffects & AMasque) ? (style | AStyle) : (style & ~AStyle);
    };
    effet(CFM_BOLD, fsBold);
    effet(CFM_ITALIC, fsItalic);
    effet(CFM_UNDERLINE, fsUnderline);
    effet(CFM_STRIKEOUT, fsStrikeOut);
    FFont.SetStyle(style);
    if (format.dwMask & CFM_COLOR)
      FFont.SetColor((format.dwEffects & CFE_AUTOCOLOR) ? clWindowText
                                                        : static_cast<TColor>(format.crTextColor));
    if (format.dwMask & CFM_FACE) FFont.SetName(format.szFaceName);
    if (format.dwMask & CFM_SIZE) FFont.SetSize(format.yHeight / 20);
    // The font's fields are all set before the control is told, so it reacts once to the whole
    // change.
    Perform(CM_FONTCHANGED);
    return true;
  }
  QTextDocument& document = ZoneDocument().Document();
  const QTextCursor curseur = ZoneDocument().Curseur();
  const int32_t debut = (AQuoi & SCF_ALL) ? 0 : curseur.selectionStart();
  // The separator that ends the document is left out.
  const int32_t fin = (AQuoi & SCF_ALL) ? document.characterCount() - 1 : curseur.selectionEnd();
  std::vector<uint32_t>& index = FFormats->Index;
  for (int32_t i = debut; i < fin && i < static_cast<int32_t>(index.size()); ++i) {
    // A copy, both because Indice may move the table and because other positions may share the
    // entry.
    TFormatCaractere nouveau = FFormats->Table[index[static_cast<size_t>(i)]];
    nouveau.Fusionner(format);
    index[static_cast<size_t>(i)] = FFormats->Indice(nouveau);
  }
  MontrerFormats(debut, fin);
  return true;
}

// Moves by runs of one character class. In "foo, bar", going left from 8 gives 5, and from 5 gives
// 3: the blank is skipped, then the comma is a run of its own.
int32_t TCustomRichEdit::CoupureMot(WPARAM ACode, int32_t APosition) {
  QTextDocument& document = ZoneDocument().Document();
  // The final separator is not counted, so positions run from 0 to the text's end.
  const int32_t longueur = document.characterCount() - 1;
  int32_t position = std::clamp(APosition, 0, longueur);
  const auto classe = [&](int32_t AIndex) { return ClasseCaractere(document.characterAt(AIndex)); };
  switch (ACode) {
    case WB_ISDELIMITER:
      return position < longueur && classe(position) == 2;
    case WB_LEFT:
    case WB_MOVEWORDLEFT:
    case WB_LEFTBREAK: {
      while (position > 0 && classe(position - 1) == 2) --position;
      if (position == 0) return 0;
      const int type = classe(position - 1);
      while (position > 0 && classe(position - 1) == type) --position;
      return position;
    }
    case WB_RIGHT:
    case WB_MOVEWORDRIGHT:
    case WB_RIGHTBREAK: {
      // The run under the position is crossed first; at the text's end there is none.
      if (position < longueur) {
        const int type = classe(position);
        while (position < longueur && classe(position) == type) ++position;
      }
      // Only this code goes on over the blanks to the next word: from 3 in "foo, bar" it gives 5,
      // while WB_RIGHTBREAK stops at 4.
      if (ACode == WB_MOVEWORDRIGHT)
        while (position < longueur && classe(position) == 2) ++position;
      return position;
    }
    default:
      return 0;
  }
}

void TCustomRichEdit::WndProc(TMessage& AMessage) {
  // This first switch only checks addresses; the second one does the work and may then use them
  // without a test.
  switch (AMessage.Msg) {
    // These carry a record's address: none, no answer.
    case EM_EXGETSEL:
    case EM_EXSETSEL:
    case EM_GETCHARFORMAT:
    case EM_SETCHARFORMAT:
    case EM_CHARFROMPOS:
      if (!AMessage.LParam) return;
      break;
    case EM_POSFROMCHAR:
      if (!AMessage.WParam) return;
      break;
    default:
      break;
  }
  switch (AMessage.Msg) {
    case EM_EXGETSEL: {
      const QTextCursor curseur = ZoneDocument().Curseur();
      auto* plage = reinterpret_cast<CHARRANGE*>(AMessage.LParam);
      plage->cpMin = curseur.selectionStart();
      plage->cpMax = curseur.selectionEnd();
      return;
    }
    case EM_EXSETSEL: {
      const auto* plage = reinterpret_cast<const CHARRANGE*>(AMessage.LParam);
      // The memo's own message sets the selection, and the end is read back because it may differ
      // from the one asked for.
      Perform(EM_SETSEL, static_cast<WPARAM>(plage->cpMin), plage->cpMax);
      AMessage.Result = ZoneDocument().Curseur().selectionEnd();
      return;
    }
    case EM_EXLINEFROMCHAR:
      // The extended form carries the position in LParam, the plain one in WParam.
      AMessage.Result = Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(AMessage.LParam));
      return;
    case EM_GETCHARFORMAT: {
      auto* format = reinterpret_cast<CHARFORMAT2*>(AMessage.LParam);
      // The answer is the mask of fields common to the range, or 0 when the record was refused.
      AMessage.Result = LireFormat(AMessage.WParam, *format) ? format->dwMask : 0;
      return;
    }
    case EM_SETCHARFORMAT:
      AMessage.Result =
          EcrireFormat(AMessage.WParam, *reinterpret_cast<const CHARFORMAT2*>(AMessage.LParam));
      return;
    case EM_FINDWORDBREAK:
      AMessage.Result = CoupureMot(AMessage.WParam, static_cast<int32_t>(AMessage.LParam));
      return;
    case EM_POSFROMCHAR: {
      // The rich edit's form: the point written to WParam.
      QTextCursor curseur(&ZoneDocument().Document());
      // A position outside the text is brought to its nearest end, since a cursor cannot be placed
      // there.
      curseur.setPosition(std::clamp(static_cast<int32_t>(AMessage.LParam), 0,
                                     ZoneDocument().Document().characterCount() - 1));
      const QRect rectangle = ZoneDocument().RectangleCurseur(curseur);
      auto* point = reinterpret_cast<TPoint*>(AMessage.WParam);
      *point = {rectangle.left(), rectangle.top()};
      return;
    }
    case EM_CHARFROMPOS: {
      const auto* point = reinterpret_cast<const TPoint*>(AMessage.LParam);
      AMessage.Result = ZoneDocument().CurseurA(QPoint(point->X, point->Y)).position();
      return;
    }
    default:
      TCustomMemo::WndProc(AMessage);
  }
}

// --- Attributes

CHARFORMAT2 TTextAttributes::Lire() {
  CHARFORMAT2 format{};
  // The size must be set before sending, or LireFormat refuses the record and it stays zeroed.
  format.cbSize = sizeof(format);
  FEdit.Perform(EM_GETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT,
                reinterpret_cast<LPARAM>(&format));
  return format;
}

// AMasque replaces the record's mask, so callers fill in only the fields they mean to change.
void TTextAttributes::Ecrire(uint32_t AMasque, const CHARFORMAT2& AFormat) {
  CHARFORMAT2 format = AFormat;
  format.cbSize = sizeof(format);
  format.dwMask = AMasque;
  FEdit.Perform(EM_SETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT,
                reinterpret_cast<LPARAM>(&format));
}

// Over a mixed selection this is the first character's colour, as the mask is not looked at; the
// other getters do the same.
TColor TTextAttributes::GetColor() {
  const CHARFORMAT2 format = Lire();
  return (format.dwEffects & CFE_AUTOCOLOR) ? clWindowText
                                            : static_cast<TColor>(format.crTextColor);
}

void TTextAttributes::SetColor(TColor AColor) {
  CHARFORMAT2 format{};
  // clWindowText travels as the automatic colour and GetColor turns it back. As a plain colour it
  // would be frozen at its present value.
  if (AColor == clWindowText)
    format.dwEffects = CFE_AUTOCOLOR;
  else
    format.crTextColor = static_cast<uint32_t>(ColorToRGB(AColor));
  Ecrire(CFM_COLOR, format);
}

String TTextAttributes::GetName() { return String(Lire().szFaceName); }

void TTextAttributes::SetName(StringView AName) {
  CHARFORMAT2 format{};
  // Stops at 31 units, so the last one keeps the null from the initialisation.
  std::copy_n(AName.data(), std::min<size_t>(AName.size(), 31), format.szFaceName);
  Ecrire(CFM_FACE, format);
}

int32_t TTextAttributes::GetSize() { return Lire().yHeight / 20; }

void TTextAttributes::SetSize(int32_t ASize) {
  CHARFORMAT2 format{};
  format.yHeight = ASize * 20;
  Ecrire(CFM_SIZE, format);
}

// Pixels are counted at 96 per inch here, whatever the control's own resolution: 240 twips are 16
// pixels.
int32_t TTextAttributes::GetHeight() { return Lire().yHeight * 96 / 1440; }

void TTextAttributes::SetHeight(int32_t AHeight) {
  CHARFORMAT2 format{};
  // The reverse of GetHeight: 13 pixels become 195 twips and read back as 13. GetSize then gives 9
  // points, rounded down.
  format.yHeight = AHeight * 1440 / 96;
  Ecrire(CFM_SIZE, format);
}

TFontStyles TTextAttributes::GetStyle() {
  const CHARFORMAT2 format = Lire();
  TFontStyles style = 0;
  if (format.dwEffects & CFE_BOLD) style |= fsBold;
  if (format.dwEffects & CFE_ITALIC) style |= fsItalic;
  if (format.dwEffects & CFE_UNDERLINE) style |= fsUnderline;
  if (format.dwEffects & CFE_STRIKEOUT) style |= fsStrikeOut;
  return style;
}

void TTextAttributes::SetStyle(TFontStyles AStyle) {
  CHARFORMAT2 format{};
  format.dwEffects = ((AStyle & fsBold) ? CFE_BOLD : 0) | ((AStyle & fsItalic) ? CFE_ITALIC : 0) |
                     ((AStyle & fsUnderline) ? CFE_UNDERLINE : 0) |
                     ((AStyle & fsStrikeOut) ? CFE_STRIKEOUT : 0);
  // All four effects are in the mask, so those absent from AStyle are cleared: fsBold alone also
  // removes italic.
  Ecrire(CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT, format);
}

TAlignment TParaAttributes::GetAlignment() {
  // Read from the block that holds the cursor, even when the selection spans several.
  const Qt::Alignment alignement = FEdit.ZoneDocument().Curseur().blockFormat().alignment();
  if (alignement & Qt::AlignRight) return taRightJustify;
  if (alignement & Qt::AlignHCenter) return taCenter;
  return taLeftJustify;
}

void TParaAttributes::SetAlignment(TAlignment AAlignment) {
  QTextCursor curseur = FEdit.ZoneDocument().Curseur();
  QTextBlockFormat format;
  format.setAlignment(AAlignment == taRightJustify ? Qt::AlignRight
                      : AAlignment == taCenter     ? Qt::AlignHCenter
                                                   : Qt::AlignLeft);
  // Alignment is stored in the document itself, so the merge signals a change although the text is
  // the same; FMuet is raised around it and then restored.
  const bool muet = std::exchange(FEdit.FMuet, true);
  // Merging touches only the alignment and leaves the other properties of the selected blocks.
  curseur.mergeBlockFormat(format);
  FEdit.FMuet = muet;
}
