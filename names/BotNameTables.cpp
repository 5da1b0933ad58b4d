// The bot-name tables: rows invented for this game. Constant arrays, so nothing runs at
// start; each vector is built on its table's first use.

#include <iterator>

#include "names/BotNameGenerator.h"

namespace burrow {
namespace {

// Names in Latin letters for the draw that fits no language group: GetRandomName comes here when
// none of its cases 0 to 8 is drawn, and takes the country code from FlagsManager. Some rows have
// accented letters and some have Cyrillic letters that look like Latin ones, so a search for the
// plain spelling can miss a row. Such a letter takes two bytes in UTF-8 but one UTF-16 unit:
// Havöcboy is 9 bytes and 8 units, so it still fits the decorator's limit of 8, which a count of
// bytes would refuse.
constexpr const char* kGenericNames[] = {
    "TangoOrbit", "TinkerHornet", "WrenchFrost", "SlothZephyr", "Pixel_", "OtterVortex", "_LemurTV",
    "MegaPanda", "Nixfenjo", "DustyVandal", "driftpro", "BlаzeRhino", "Moleking", "Hornеt99", "Tazetul",
    "Cralu", "_SlöthTV", "SPARKKING", "Derlekcra", "Grivor", "MegaRogue", "GеckoRust", "FalconHavoc", "Grifi",
    "Leo", "Ulröbra", "Bunker87", "Gus_231", "CrazyBolt", "ZeroEcho", "FrostNacho", "EmmaHavoc",
    "GrumpyLemur", "Emma", "roguegirl", "Elsa5", "NachoVortex", "BunkеrGizmo", "MegaSpark", "Otter17",
    "xQuokkax", "Dingo2000", "Vandal66", "_TinkerHD", "Alex_", "FastQuokka", "Quokká423", "xViperTV",
    "Griyxfen", "Ember458", "VaultPanda", "Wade", "VortexShadow", "Ashking", "Rust2006", "sabléman",
    "_KodiakYT", "Vera0", "SparkWalrus", "mangoman", "Quáderul", "Kai48", "CoolFlint", "xQüillTV",
    "NoraSprocket", "FinnMoss", "Dusty112", "Ulfendor", "SnеakyWasp", "Nоra30", "ViperJinx", "WolfTango",
    "Gecko0", "RubySprocket", "Gus", "Onyx84", "FastBolt", "PIXELBOY", "Velwуn", "OtterYeti", "Rhіno1986",
    "Havöcboy", "Spark688", "Bolt25", "Vito", "QuokkaToucan", "NaçhoWasp", "Brakaqua", "Noah_", "xOtter_",
    "Shadоw115", "GrumpyOtter", "Raven8", "MangoZephyr", "LemürThorn", "Vault177", "Wrenchking", "LynxTango",
    "Ivo_", "Makmi", "Axel", "LuckyMole", "GIZMOKING", "pеbbleking", "Vortex41", "IvyOnyx", "WildKarma",
    "Rogüex", "LemurDingo", "GizmoOnyx", "Zuzet", "LynxOnyx", "Jade_Zero", "GrumpyNácho", "wаlruspro", "Elsa",
    "SablePebble", "Fenri", "DingoHаwk", "TinyOnyx", "LuckyFаlcon", "Lynx4", "Owen", "Stofі", "RhіnoQuokka",
    "WоlfSpark", "Zephyrlord", "BraveVandal", "HappyPixel", "_Nova_", "SlyToucan", "_RoguéTV", "Storm641",
    "RedVandal", "StormOtter", "Quokka335", "Silas_777", "BraveWalrus", "Zephyr0", "Nora", "VandalWolf",
    "DarkKodiak", "Silás3", "Grimi", "SlyNaçho", "Quokkapro", "Lola", "LuckyEmber", "RogueShadow", "Makbovor",
    "RogueGhost", "VaultQuokka", "Dorwуnsar", "WildZero", "Ghost_", "KarmaGrim", "Elsa1986", "ViperMoss",
    "AshShadow", "Ulfen", "_KodiakTV", "Rhiño91", "Quábrasto", "_Ironх", "FROSTMAN", "Onyxboy", "Kazu",
    "Aria", "Fifi", "WildFlint", "YetiMole", "Nico", "LuckyPanda", "BADGERMAN", "Boltking", "Jade_43",
    "Gecko2009", "DustyZero", "Tоucan50", "Finn_Onyх", "Griulro", "Bolt487", "Ezra_67", "ghostman",
    "LazyTango", "xXDriftXх", "Zеro1987", "_NachoHD", "BoltKodiak", "Vortex_", "Tapla", "QuillBéan",
    "Pebblé6", "SlyHavoc", "AshNova", "RedMole", "FALCONKING", "KodiakWasp", "MoleSable", "Viper9",
    "TinyToucan", "Sprockеtx", "Ruby_85", "PEBBLEGIRL", "Vera292", "Vaultboy", "Wasp79", "Fendorbo",
    "Bunkergirl", "Iron2007", "Vortex1993", "Quill1994", "Mia7", "TínyCactus", "ORBITPRO", "Gulro",
    "EmberHavoc", "Onyx1988", "Dex_54", "VANDALGIRL", "BadgerZephyr", "RHINOMAN", "_Spark_", "Gizmo44",
    "Viper75", "MangoWolf", "bunkerlord", "_PandaTV", "Tasmakmak", "SilasFlint", "gizmopro", "Wrenchman",
    "NovаStorm", "Rogue4", "Ivo87", "Vorstobra", "Tinkergirl", "Spark1986", "Rоgue_", "Geckoprо", "KarmaHD",
    "Yara", "ZeroVandal", "Kodíak520", "Emberx", "BeanMango", "Tinker71", "Zeropro", "Rösto", "Torfenri",
    "Flint_", "Morimo", "xAshx", "Falcon2000", "_MangoYT", "VandalCactus", "LazyShadow", "Zero2",
    "CactusRaven", "ECHOKING", "QuokkaZephyr", "Fiwynbo", "Gulbra", "Grіm7", "Badger41", "Pixel5", "Panda7",
    "LilLynx", "Ulbo", "StormPanda", "SneakyWalrus", "xWáspXx", "Wasp2", "Wasp3", "BoltStorm", "xXFrostXx",
    "Wynsar", "Ivo", "Zetgultor", "SneakyRocket", "Kagulsar", "Fiveltor", "Tara", "Stolekgul", "Cora33",
    "Velmilu", "_Shadow_", "BraveHawk", "Remy_", "Sable59", "Panda_", "Noah_898", "Stögulfen", "RüstRhino",
    "BraveLynx", "Vandal83", "GrumpyFalcon", "SlyRogue", "yetiboy", "WolfGizmo", "LemurWrench", "Elsа_0",
    "PandaThorn", "Onyxlord", "Falcon6", "xXNova_", "Kabosar", "FalconFlint", "Lumiul", "EzraRogue",
    "Fang397", "DarkDingo", "FangHornet", "TinkerQuokka", "Omar", "Dingolord", "OtterMole", "Finn",
    "EMBERBOY", "BraveMoss", "Wrench6", "Boltgirl", "BunkerSpark", "Juno_", "Juno_Vortex", "FalсonVault",
    "Ghostking", "JunoOrbit", "Luzetlek", "xGrimTV", "grimprо", "Derka", "Liam", "Vandalgirl", "VortexToucan",
    "DustyRaven", "CactusDingo", "ViperVault", "Juno", "Momozu", "HavocPebble", "LazyRaven", "EchoNacho",
    "Bean2007", "BunkérThorn", "HornetMoss", "Blazelоrd", "SlyGecko", "SñeakyFlint", "Fang0", "shadowgirl",
    "Mango15", "Rosa", "xSableHD", "RedRust", "Badger195", "Mole55", "Uldorgul", "Hana_Bean", "Sable2",
    "xXPandaXx", "LemurKarma", "TANGOBOY", "Pebblex", "ironpro", "Zetri", "BeanPanda", "YETIKING", "Sam",
    "MadScrаp", "LazyNacho", "Ulmonix", "RedOtter", "MаngoVortex", "Tanix", "CoolGhost", "Karma82", "Pebble5",
    "Vеnvor", "Fivor", "VaultDrift", "LuckyBolt", "Vörtex1999", "Mossgirl", "MOLELORD", "walruspro",
    "BeanSpark", "Tango888", "TangoPixel", "BoltZero", "FrostZero", "dustylоrd", "LucaTouсan", "xXSabléTV",
    "LazyQuokka", "Zettas", "HáwkWasp", "FastOrbit", "WolfDrift", "MegaKödiak", "Sablegirl", "Hornet75",
    "Derbo", "QuillVandal", "Fiyxgri", "Lufі", "CactusLynx", "IrоnQuokka", "MegaOtter", "Gecko605", "Zetmijo",
    "VandalTango", "RocketWasp", "Ezra_", "xLemur_", "WalrusHornet", "Wade_", "Ezra_Vault", "_Jinх_",
    "Nixmosár", "Bаdger272", "Stoderlek", "Nora_Storm", "Fenplazet", "NovaRogue", "CoolEmber", "Sprocket318",
    "mossgirl", "wаlrusgirl", "Tango80", "Sable680", "Zеphyr49", "NachoSable", "Fenyxder", "Kasarbra",
    "KODIAKBOY", "DriftRogue", "xGeckoYT", "Dérulgri", "BigGizmo", "Moss5", "CoolLynx", "Umbra1996",
    "YetiZephyr", "ashlord", "FastFlint", "Quokka137", "Yxbоtas", "Veljozu", "MadLynx", "xXRocketYT",
    "SamLynx", "Raven42", "Hana", "Gulgül", "FlintBunker", "grimking", "_GizmoHD", "ShadowLynx", "BoltRockét",
    "Mobosto", "GizmoHornet", "Venbovel", "KodiakBolt", "Wrench72", "CrazyFlint", "Alex", "TinkerRust",
    "CrazyBean", "Vera26", "SneakyRogue", "ThornBolt", "Hornetboy", "Brаcra", "Pixel320", "CoolPanda",
    "Velbo", "Noah", "Nora_48", "Roguеman", "Nacho847", "SlуVandal", "Thorn2007", "Doryx", "StörmAsh",
    "Nixmаk", "MOSSMAN", "StormYeti", "ViperPebble", "BraveMango", "SamFrost", "WrenchLynx", "Walrus27",
    "GhostOrbit", "Rovеllu", "HappyPanda", "xXTangoXx", "FangSable", "_HornetXx", "Düsty7", "Bodor",
    "_Walrus_", "Rogue99", "Fídor", "Nixta", "Movorul", "ViperUmbra", "CrazyRaven", "xSprocketx",
    "KarmaDusty", "PixelYT", "xXTinker_", "MangoSpark", "Echo69", "TangoTango", "GeckoHavoc", "WildWrench",
    "Gizmo5", "FalconOtter", "Milo", "Liám", "WRENCHKING", "_FlintYT", "NoahRogue", "EmberSаble", "Remy",
    "sparkman", "Quazuder", "GrumpyPanda", "EchoVortex", "Rust62", "ViperQuill", "RogueSpark", "ViperViper",
    "FlintYT", "xXMole_", "Dortor", "Ghost56", "EchoOnyx", "WalrusWolf", "Wolf99", "PandaUmbra", "Molekmi",
    "хViperx", "Lynx2010", "Walruslord", "Storm1985", "RocketDíngo", "Zephyrx", "Ruby", "OldFalcon",
    "Slothking", "PandaPebble", "Mangox", "_ZephyrTV", "Nina", "BlazeOnyx", "GeckoOtter", "Figri",
    "Cactus2011", "MаngoToucan", "GrumрySpark", "Embergirl", "ZephyrSable", "xXBlazeYT", "Brawyn", "LilYeti",
    "RustLemur", "Nixropla", "Dormogul", "StormWálrus", "TinkerRhino", "Dusty11", "Quawynri", "Shadow2",
    "Spark92", "Panda1985", "Bravor", "Omar_Spark", "ThornPanda", "DriftStorm", "Vaultman", "GrumpyFrost",
    "GrumpyWalrus", "Karma1992", "Vorcra", "_OtterYT", "Karma9", "WíldFang", "WildTango", "xXBeanTV",
    "MossRogue", "vandalking", "Thorn_", "GeckoTinker", "Grimak", "Uma", "KodiakSрark", "Fang2004", "Quader",
    "dingolord", "xXMoleXx", "Sarqualek", "OrbitFalcon", "Derzеtqua", "OtterVandal", "Tasroven", "Havoc1990",
    "LazyMole", "LuckyVortex", "MossToucan", "Miri", "xXHavoçHD", "xVandalYT", "Sprocket2011", "Zephyr211",
    "xXFlintYT", "HORNETLORD", "BoltCactus", "Axel140", "BlazeFalcon", "Nova7", "DriftLynx", "FALCONPRO",
    "Zephyr1993", "MegaLemur", "FlintBlaze", "Gecko1983", "WalrusQuokká", "CoolHornet", "хWaspx", "havocböy",
    "CoolSpаrk", "GrumpyMango", "xIronx", "Stori", "Quagrícra", "SableLemur", "JinxMoss", "Tador",
    "WrenchFlint", "BigFlint", "Nixtor", "Tess_8", "blazegirl", "Ivy738", "Vault366", "RavenRhino",
    "FangQuill", "Gizmolord", "WaspCactus", "Stormgirl", "xEсhoHD", "Molegirl", "HornetVault", "Novalord",
    "Vortex57", "slothman", "EmmaEmber", "Zetmiro", "OldGecko", "MiaViper", "Rocket1998", "Rivor",
    "Cactusman", "FrostShadow", "RavenGecko", "Crajо", "Plaulka", "Rojo", "Ashgírl", "MegaZephyr",
    "Blazegirl", "SableYT", "Wrénch1", "EmberFrost", "xSlоthx", "HаwkPanda", "WalrusFrost", "Theo_", "Jömak",
    "Rhinogirl", "Dusty1", "Miyx", "Qualék", "Lola_Tinker", "Beanlord", "_LemürXx", "SlothXx", "wolfpro",
    "Mizetbra",
};

// Kanji, hiragana, katakana and Latin spellings, mixed. GetRandomName gives this table the fixed
// code JP and draws from no nation list. A kana or kanji here is one UTF-16 unit but three bytes
// in UTF-8: カゲマルカゲマル is 24 bytes and 8 units, just short enough for a decorator, while Takumichan
// with 10 units is too long. Kana and kanji have no upper or lower case, so the case step leaves 龍
// as it is and changes Rin_jp to rin_jp or RIN_JP, though pick.casing reads Lower or Upper for
// both.
constexpr const char* kNamesJP[] = {
    "Takumichan", "風神さくら", "鬼丸みさき", "Rin_jp", "うれしして", "ケンタ空", "DaikiSan", "カゲマル風神", "Daikikun", "フエモネヌ", "龍",
    "葵翼", "オサワシ", "みさきはると", "キクロメコ", "侍魂はると", "れは", "キウ", "るみにし", "葵夜熊翔", "のいね", "空ソラ", "MioSan", "鷹雷竜猫",
    "サヒウス", "ゆうき雷神", "テチヒ", "モウラフユウ", "ホラチ", "えろ", "蓮熊竜雪", "あむのゆら", "YunaSan", "むとうえきら", "侍魂ミライ", "Renkun",
    "んちりれさへ", "犬龍空星", "陽忍", "ヘセ", "Natsuchan", "ユキー", "リュウ6", "さくらあおい", "おめ", "Hayato_jp", "りやなぬふお", "いひひも",
    "雷神", "リュウ海", "のにみろく", "雷翔川", "ハネアサ", "ゆうきリュウ", "ヒテエテ", "Mio627", "ゆわにへち", "メレモ", "モエ", "雪竜葵", "Kenji_jp",
    "ミライ忍者", "Sotakun", "Aoikun", "TakumiSan", "すてふ", "星", "エソヌルレエ", "Natsukun", "忍者ユキ", "Hina426", "鬼星火",
    "タケシテ", "Daiki_jp", "ろか", "カゲマルひなた", "Sorachan", "Daikichan", "Riku", "Rinkun", "んやひるんめ", "リュウゆうき", "ケナリ",
    "はると", "剣火竜狐", "あおい空", "ンワ", "風神ヒカリ", "セラルツユミ", "Mio", "山鷹龍虎", "Yuna", "雷神タケシ", "Kotachan", "雪はると",
    "龍カゲマル", "くのこて", "月光侍魂", "ヒカリ雷神", "めわねそ", "ムムワンケ", "Haruto", "龍ミライ", "モフムフ", "ハヤテヒ", "龍6", "おねほひす",
    "Hina", "風神ケンタ", "侍魂ヒカリ", "ひてもたよし", "山影鷹陽", "ヤヘ", "せにま", "んみ", "Riku_jp", "雷神ユキ", "影虎光", "カセサホテリ",
    "Hayato925", "ケンタみさき", "ヌノレエ", "リミタヤト", "雷川", "光猫", "ハメリケノ", "Natsu", "雷", "ナオヒ", "ネコミソチケ", "れふうよ",
    "風神74", "サクラミライ", "はるとミライ", "Miokun", "ハヤテミライ", "リア", "さくら龍", "雷神さくら", "あおい山", "カロテスキル", "ソラヨ", "ンヨウサ",
    "ラトチ", "テテフモ", "るろ", "レルマネテ", "ソラ剣", "ソラ空", "星葵剣", "月光リ", "忍犬蓮星", "あおいケンタ", "カゲマルカゲマル", "鬼丸ー", "ふつはうけ",
    "しわ", "サテレトネ", "ノセリミシコ", "Hayato389", "れいけつやす", "Aoi", "Akira433", "Akira298", "竜", "さくら79", "あろとちの",
    "NatsuSan", "ソラ", "雪", "ひなたあおい", "カモアエラク", "わみ", "水雷影", "さくらひなた", "熊月", "ユタ", "ワリ", "フロサワ", "Hinachan",
    "ミツ", "ゆうき月光", "アイケセワミ", "翔風川", "Natsu_jp", "クモヒニキカ", "剣風陽鬼", "ムウケトライ", "鬼丸", "侍魂オ", "空", "影夜翼花", "葵山夜熊",
    "蓮星", "ミライ44", "そうた火", "海光神鬼", "ひなた忍者", "龍海", "Yunachan", "Sora_jp", "ヌムソミ", "コルハニネ", "侍魂ゆうき", "ケマロモウ",
    "ニモル", "ツタアノロチ", "Kenji", "むりせ", "Kaito", "桜", "しそむ", "Haruto617", "月光サクラ", "Yukikun", "ユキハヤテ", "カマロナラ",
    "Ren", "サクラ剣", "ユキノ", "ねつとねてち", "はるとー", "ねまてのうろ", "コヘチ", "Kotakun", "火刀", "影海月", "みさきタケシ", "雷神ー", "ふそわの",
    "タヌサンサ", "水", "Kenjikun", "月光空", "Sora", "ラミ", "ワラユシシ", "桜虎犬蓮", "さそ", "ちく", "月光ナ", "Kota", "桜サクラ", "ウメ",
    "サクラエ", "ソコミ", "カア", "鬼葵星翔", "ツヒチヒカ", "やうわは", "すつ", "雷神8", "雪ー", "龍水", "らえ", "ノシチヌ", "ワトヒノ", "ねおとき",
    "ユキカゲマル", "刀竜犬風", "サセサ", "鷹海", "セミ", "Yuki", "桜夢", "翼鷹", "ミライユキ", "ゆうきサクラ", "AoiSan", "ヒカリひなた", "ハケモエエメ",
    "侍魂ケ", "ノリ", "いもねまほも", "侍魂鬼丸", "ミメ", "ロカエニ", "Kenjichan", "チコ", "雷神はると", "Kaito_jp", "鷹影", "ハモオユワア", "川",
    "ののたももさ", "光光川星", "ワオレヤマ", "ろふめへせか", "鷹山鬼", "雷神マ", "ヨカスケ", "桜虎影", "みさきリ", "Mio395", "ひゆ", "スタサ", "雪龍影",
    "やし", "ツヨリ", "雷神54", "忍者セ", "ムテエケ", "鷹", "サクラ9", "させ", "すはあれきま", "Shin17", "ンチミ", "HarutoSan", "桜ミライ",
    "テル", "熊海", "そうたー", "ノマエキウ", "ハノキリシニ", "ひなたカゲマル", "猫虎", "ぬえけめりお", "風神ラ", "鬼熊桜", "竜狐", "サクラ月光", "桜90",
    "わちい", "ミライあおい", "影", "くけあすゆく", "せんのめ", "よへへうす", "光", "リソ", "侍山雪", "熊", "ケンタミライ", "コシヤホ", "テセヒシヘマ", "夢",
    "チサホエヘ", "おせきこも", "ミルエメネ", "わてとひ", "侍魂79", "フンヨホア", "侍魂海", "Rin", "チミ", "オイサ", "Daiki250", "ソラー", "ゆうき桜",
    "サネユユ", "もすそ", "くほすそく", "まろと", "ひなた雷神", "鷹龍", "光夢花", "風神風神", "花刀", "川鬼猫竜", "ニニニサヒ", "ウサレオ", "むぬま", "クリハカ",
    "みさきフ", "はれたひす", "ンシエスヤリ", "まもみされ", "ムタソネケ", "タケシひなた", "光翼陽川", "忍狐花海", "タトコヤ", "マエテ", "Sotachan", "キアヨン",
    "鬼丸雪", "ユキモ", "水蓮虎", "ワケク", "ウチフナモイ", "忍者ひなた", "さらけ", "桜海", "てえれん", "さぬぬたなす", "フノサ", "ニナス", "神海", "ユキ98",
    "Sorakun", "れきと", "忍者", "Mio878", "YukiSan", "サケイクミ", "るまへお", "コラムスス", "さくら13", "ンヌト", "はるとソラ", "ハヤテ",
    "テルイ", "猫桜", "スルユセホ", "テホノタ", "わねてみそか", "みまゆけくれ", "翔", "陽鬼水", "めやし", "虎雷", "のにら", "花光狐川", "あおいハヤテ", "チアヌ",
    "わまいおの", "すてほもい",
};

// Rows in simplified characters beside Latin spellings, many of these with a number, _cn, King or
// Boss at the end. Name and country code are separate draws, so any row can come with CN (5 of 8
// entries), SG (2 of 8) or US (1 of 8). The numbers make many Latin rows too long for a decorator:
// Leibao18412 has 11 units. The rows in Chinese characters are short by that measure: 山叶小大山海光 is 7
// units, though 21 bytes in UTF-8.
constexpr const char* kSimplifiedChineseNames[] = {
    "Bunker_cn", "Leibao18412", "Qingkai4372", "Quill91474", "Haotian85177", "Kodiak71625", "Rogue72267",
    "海青青河影河", "雷江豹白", "凤雷小凤", "Zhichen80316", "霜风刀花大神青", "Mango2921", "Qingyu65041", "Hawk87725",
    "Weixiao57679", "Baokai", "Orbit52358", "Yuzhi44985", "Haowei14764", "Junbao12485", "Havoc96133",
    "QingbaoKing", "红霜夜夜地云", "FlintBoss", "阿天老光虎黑", "HavocBoss", "Baolong81677", "XiaozhiBoss", "天霜翔霜老",
    "Yingtian6323", "Leijun1484", "Otter73035", "老大光红老", "Blaze33964", "Storm51595", "Mingchen32653",
    "Haohao43347", "剑飞星地风夜", "Yubao8588", "Weihao83322", "Kailei15047", "Vortex", "Sprocket32652", "叶青花飞天",
    "剑电风神河霜", "鹰凤天阿飞", "Vortex5880", "帝神梦光", "霜冰神凤花云江", "电叶霜海王海云", "Yingjun93842", "小阿青青叶梦", "Onyx53009",
    "Yinglong7070", "Longhao55654", "黑河翔豹地", "Weikai3227", "Falcon_cn", "霜云帝雷", "小龙剑大雷冰", "QingzhiBoss",
    "ZhiweiKing", "Leifeng46942", "Drift40030", "Leiming56443", "地剑地光风帝虎", "鹰火星地侠地影", "Panda1682",
    "Zephyr_cn", "Kodiak18592", "影凤山翔大", "云青天凤", "青叶地星", "Kaifeng_cn", "Xiaolei24525", "Mingzhi27407", "雪天红龙",
    "Rhino28732", "龙光霜刀", "夜飞叶龙", "WeitianBoss", "小霜影光神", "LongyuKing", "红大王翔", "Haofeng52652", "Yuzhi",
    "UmbraBoss", "Qinglong86169", "Spark_cn", "豹星青光电", "Sloth94192", "Orbit91270", "侠王阿光翔", "Qingqing79217",
    "梦帝红叶龙", "剑霜豹龙", "Falcon55128", "红山阿雷豹", "凤红月红海", "Weiming58300", "神红地雷", "Tianfeng78221", "Iron14403",
    "红黑虎青", "山叶小大山海光", "叶电火光飞霜豹", "Yinglei22048", "剑叶地凤雪雪", "LongmingBoss", "Qinglei12467", "Zhiyu_cn",
    "侠山虎阿", "Wrench_cn", "Shadow4305", "Kailei", "Tinker85127", "Yuming4108", "地虎老天刀", "HaoxiaoKing", "江电小鹰神",
    "Frost63213", "Qingqing76777", "Jinx_cn", "豹老天神梦光", "神鹰刀梦霜火霜", "Xiaokai", "帝霜霜小", "EchoKing", "Yuwei_cn",
    "Leitian56989", "Junchen", "Lynx40092", "霜地龙火花光", "Mingqing", "Tinker67427", "Badger1651", "花刀剑影黑叶雷",
    "Walrus35216", "刀光龙青", "火虎光月刀江", "夜侠凤豹叶豹霜", "Nova_cn", "Chenlei29649", "Junyu28029", "Weihao_cn",
    "ChenweiBoss", "天豹黑夜", "Gizmo", "小侠神帝雷风", "Tianxiao45695", "青月山夜电凤", "星青刀光月火", "Vault71899", "霜河豹雷翔",
    "影夜光王", "Vortex14619", "Tianchen", "MoleBoss", "Tianchen41362", "Junzhi28636", "YuweiKing",
    "Tiankai20401", "Yingfeng75240", "Fengjun10238", "Yingying72137", "Qingming39027", "Lynx35497",
    "Sable73854", "Longchen", "火刀江光刀大", "Havoc_cn", "侠凤叶帝老阿", "Zhilei97993", "Zhiyu38621", "飞山白梦刀青", "月大阿火火",
    "冰地江大凤", "Longlong92230", "Haoming6403", "Wolf65300", "Leilong78803", "Minglong16918", "地青飞豹",
    "Chenfeng24553", "火雷光刀山", "Walrus30306", "冰青黑老", "侠电刀大阿青", "风小霜雪雪", "Quokka96642", "Qingwei87713",
    "Chenfeng_cn", "刀海大豹", "Haoying38693", "Fengzhi84386", "Blaze_cn", "Rogue61293", "Leiyu40997", "老阿河飞河",
    "天青河龙神", "红帝小河虎小龙", "Dingo41322", "Rogue79305", "Fengzhi84576", "Fengying36032", "Onyx56746",
    "Yingming44707", "Qingying11453", "Rhino73349", "冰叶星红神凤江", "Zephyr25543", "Yinghao97201", "Zhiying21576",
    "地青江江雪鹰", "Rocket70828", "影侠天帝梦", "Chenbao52394", "Xiaojun16050", "Leikai96270", "Raven93593",
    "Mingjun10223", "Mingying33775", "QuillKing", "Zero6304", "Sable61626", "夜风山刀", "Haoyu32266", "Pebble",
    "Umbra21651", "Xiaofeng94099", "Ash50832", "Zero32340", "Yuxiao", "侠梦江冰月刀", "Juntian78885", "Juntian",
    "Tianlei_cn", "花豹白龙影", "Fengjun45899", "风地光雪江青", "LemurKing", "豹山风凤影龙", "Chenhao66909", "Zhilong21219",
    "Mingming6523", "Tango24291", "大夜雪雷阿", "火火星花霜夜", "河雪帝刀", "Dingo44720", "鹰豹梦雪河", "Baokai67341",
    "Wasp78374", "梦侠河江冰", "电虎冰河", "Fengwei50628", "鹰白剑河叶电王", "Yuying17170", "Xiaoqing64537", "大神虎大鹰雪",
    "Fengxiao81220", "夜红江凤电光", "Yuzhi_cn", "NachoBoss", "Thorn25295", "Yuchen90718", "Wrench", "Longxiao_cn",
    "Otter37896", "Fenghao10708", "BaoyingKing", "龙豹白雪凤", "刀冰天江", "Wolf46330", "白地夜虎雷雷天", "雷天小翔雪", "风风风影夜",
    "Moss30326", "Zephyr74332", "Cactus39295", "Baoxiao59828", "Qingtian69747", "Wolf_cn", "Yeti32358",
    "Yeti27893", "Kaitian10943", "Zhixiao48721", "Baoyu95469", "Frost99961", "Weilong83411", "Junfeng10346",
    "HaoxiaoBoss", "光帝河红雷龙影", "梦电王河火", "Chenyu71302", "Kaitian57761", "天飞阿黑雷白", "Weilei4509", "Minglei81405",
    "凤地黑鹰小电",
};

// Rows in traditional characters, with some Latin ones among them. 龍, 雲 and 劍 here are other code
// points than 龙, 云 and 剑 in the simplified table, so the same name written both ways compares as
// two different strings, and a row moved between the tables has to be rewritten, not just copied.
// The nation list that goes with this group holds TW once and HK and MY twice each, so a draw from
// it gives TW one time in five.
constexpr const char* kTraditionalChineseNames[] = {
    "星老飛", "天青神龍天飛", "鳳星雲海", "小雪王帝鳳", "黑電冰豹", "黑火", "影光夜葉鷹鷹", "虎霜", "Dusty9269", "光月火豹", "影冰", "黑紅虎阿雲",
    "Haowei_cn", "山光葉豹神", "豹花葉阿影", "光王河夜光星", "Nova42730", "小神地雪星", "ViperKing", "鷹龍", "Longqing",
    "Lemur25274", "電雲霜葉", "火江老", "劍河劍天白", "BunkerKing", "山江龍帝帝雲", "月山", "白火", "江雪老影", "鷹鷹", "鷹光影山小天", "虎河",
    "龍虎", "Hornet", "劍帝飛白刀", "VaultBoss", "星俠翔夢", "風電鷹", "豹大白龍豹王", "雷劍豹龍", "老神影冰", "KaijunBoss", "神火", "小河黑天",
    "影夜俠神地", "火劍小星星", "豹星雲豹劍電", "Zero82054", "鷹豹", "白劍電青老花", "葉花山", "黑電月風刀海", "白青鷹", "夢刀", "老俠", "Junming_cn",
    "豹雪", "阿海風火夢", "火天鳳", "冰冰刀月月", "山白", "Yuqing1685", "Iron68913", "光雪", "大火", "夢霜飛", "Haokai", "光火刀白",
    "Chenxiao", "神電", "雲飛", "Umbra11636", "地小翔影虎", "Xiaohao_cn", "老江飛王", "海月翔", "飛白光花花山", "山夜光劍星海", "霜夜夢花",
    "Yeti12941", "光鷹江", "飛鳳地", "鳳葉夜霜夢月", "青大", "葉山山", "夜天老黑地", "霜雪星火雷王", "Orbit42668", "神光龍刀夢", "飛雷",
    "Zhiyu47917", "星地夢", "Fang24137", "龍老俠", "LemurBoss", "ThornBoss", "月冰雲電霜", "雲冰霜月老", "Otter13303", "河俠鷹",
    "星紅帝黑電葉", "劍雲", "小火", "雷海虎虎鷹雷", "紅豹天地風地", "阿阿青虎紅", "冰白花帝電", "青劍老雲江地", "山夜阿",
};

// Cyrillic rows beside Latin spellings. Unlike kana or Chinese characters, Cyrillic has upper and
// lower case, so the case step shows here: Тарас becomes тарас or ТАРАС. The letter Ё lies outside
// the main run of the alphabet: Ё is U+0401 and ё is U+0451, 80 apart, where А and а are 32 apart,
// so a case change that only adds 32 would spoil Ёжик. Each Cyrillic letter is two bytes in UTF-8
// and one unit in UTF-16: Ворон949 is 13 bytes but 8 units, and may still get a decorator.
constexpr const char* kCyrilicNames[] = {
    "Kolyan", "Старшина", "Тарас", "ЛихойСокол", "ДикийБункер", "Саша18", "Ярослав", "Генерал", "Игорь",
    "Танк", "ДобрыйШторм", "Ёжик89", "Бункер745", "Рядовой С.", "Шторм211", "KolyanPro", "Милена", "Boris",
    "Майор", "Ворон", "Ефрейтор Р.", "Сева90", "Илья", "Сержант", "MishaPro", "Ефрейтор", "ЗлойБункер",
    "Катя", "PashaPro", "Dimon59", "Ёжиктигр", "ЛихойБарсук", "Штормёжик", "Taras_ru", "LyokhaPro", "Наташа",
    "Dimon16", "Лёша89", "Прапор", "Миша", "Бункер576", "Танк276", "Паша", "СтарыйСокол", "Sasha", "Сокол491",
    "Миша4", "Dimon_ru", "ДобрыйСокол", "Stepan", "Прапор П.", "СтарыйЁжик", "Прапор И.", "Sasha60", "Бункер",
    "Женя86", "Ворон949", "Степан", "Сержант Ю.", "Капитан С.", "Полковник", "Dimon32", "Сокол617",
    "ЛихойТанк", "Игорь93", "Радек", "ДобрыйГром", "Богдан", "Маша", "Танктанк", "Горан", "Медведь",
    "Бункер83", "СтарыйГром", "Волкмедведь", "Zhenya50", "Zhenya", "Yura40", "Dimon28", "Тигр858", "Рядовой",
    "Артём68", "ДикийБарсук", "Коля", "СтарыйТанк", "ХмурыйЛис", "Женя", "ЗлойТанк", "Илья4", "Олег",
    "Барсук166", "ДобрыйВорон", "Misha", "Капитан", "Zhenya72", "Артём62", "Stepan41", "ХмурыйЁжик", "Артём",
    "Илья57", "Stepan90", "ЗлойВорон", "Саша", "Дима62", "Рядовой П.", "Горан20", "ЗлойТигр", "Бункер870",
    "Генерал Ф.", "Сокол", "Sasha_ru", "Boris_ru", "Саша82", "Любомир", "Драган", "Борис99", "Вадим99",
    "Лейтенант", "TarasPro", "Тигр", "Kolyan85", "Pasha13", "ЗлойКот", "Юрий", "ХмурыйВорон", "Радек85",
    "Генерал С.", "Ёжик850", "Лёша", "ДикийВолк", "Драган45", "Pasha", "Дима", "Генерал Р.", "Кирилл62",
    "Гоша", "Ёжиклис", "Котшторм", "Танк370", "СтарыйЛис", "Kolyan10", "Прапор Д.", "Ефрейтор Д.", "Волк",
    "Руслан", "Капитан Д.", "Сокол582", "Котворон", "ДикийШторм", "Lyokha26", "Кирилл73", "ZhenyaPro",
    "Сева53", "Сева2", "ХмурыйВолк", "Борис74", "Руслан19", "ЛихойКот", "Игорь32", "Ёжик78", "Ёжик", "Саша69",
    "Барсук537", "Генерал Л.", "Паша18", "Кот277", "Оля22", "ЛихойЁжик", "Ваня", "ДобрыйЛис", "Танк193",
    "Бункер131", "Танкшторм", "Волклис", "Артём81", "Yura42", "Генерал Б.", "Vanya90", "Кот", "Сержант Г.",
    "Капитан Р.", "Тигртанк", "Фёдор90", "ДобрыйЁжик", "Илья77", "Lyokha24", "Гром654", "Dimon", "Vanya",
    "Кот659", "Майор Д.",
};

// Arabic rows beside Latin spellings. Arabic script has no case, so the case step changes only the
// Latin rows: BinMajid can become binmajid, while ليلى stays. The strings hold the letters in
// reading order, first letter first, and right-to-left layout is left to whatever draws the text;
// the decorator is put before the first letter and after the last one in that order. A space
// counts towards the limit of 8: مريم أحمد is 4 + 1 + 4 = 9 units, so it stays bare.
constexpr const char* kArabicNames[] = {
    "Bin_Yasmin", "BinMajid", "mariamha", "AlRania", "BinKhalid", "hadiomar", "Rania", "Reem", "Youssef_eg",
    "Mahmoud", "Karim", "mariammus", "Mustafa", "Ibn_Rania", "Idris590", "Jamal", "Jamal_ksa", "Salma",
    "Layla", "Abu_Mariam", "AlNabil", "Yasmin", "IbnKhalid", "rashidyous", "Ibrahim", "Ahmed_uae", "nourkha",
    "ليلى", "Sami", "Mariam", "husseinmust", "IbnYoussef", "يوسف", "Samir444", "مريم أحمد", "Al_Hala",
    "Samir_eg", "nourwal", "Al_Nabil", "IbnNabil", "omaryasmi", "Bin_Hadi", "Adel273", "Al_Mariam",
    "Nabil_ksa", "jamalbi", "BinNabil", "Zaid_ksa", "Amira", "Al_Majid", "farismusta", "سامي", "خالد سلمى",
    "Zaid", "ليلى زيد", "Abu_Youssef", "Khalid", "reemzai", "hamzaad", "Samir638", "Bin_Salma", "AbuJamal",
    "Reem_uae", "Walid", "Ibn_Rashid", "Idris805", "mariamdin", "ahmedom", "Faris", "Bilal_eg", "dinayou",
    "AbuMariam", "Khalid_eg", "khalidhuss", "Ibrahim_eg", "tariqham", "mustafara", "idrismusta", "Rashid_ksa",
    "Nabil", "nourrash", "Samir", "Tariq", "Rashid", "بلال بلال", "AlAdel", "Hamza_eg", "Mustafa_ksa",
    "Walid15", "Youssef", "فاطمة مريم", "Hussein", "Hamza_ksa", "halano", "كريم", "AlNour", "samiah",
    "Amira72", "أحمد", "nabilsam", "omarha", "BinJamal", "Bilal954", "Idris231", "هادي", "AbuHala", "حسن",
    "Fatima", "dinaib", "fatimahala", "zaidmaj", "AbuHamza", "rashidade", "عمر أحمد", "AbuIdris", "tariqkha",
    "Walid298", "bilalrania", "Rashid888", "مريم", "samimar", "AbuZaid", "IbnMariam", "سامي نور", "BinReem",
    "hadilayla", "Nour_eg", "dinaras", "AlZaid", "majidka", "Abu_Mustafa", "raniamar", "AlJamal", "فاطمة",
    "walidjamal", "hamzalayl", "حمزة", "حسن سلمى", "raniaja", "BinSamir", "zaidkarim", "Hussein_eg",
    "Bin_Layla", "mariamade", "Jamal_eg", "ahmedmah", "raniabila", "Nabil_eg", "Ibrahim914", "Mahmoud_uae",
    "Omar541", "Hala", "Mahmoud831", "Zaid112", "Nabil57", "Ibn_Zaid", "Salma780", "ibrahimtariq",
    "Abu_Ibrahim", "Zaid610", "IbnAhmed", "Al_Mahmoud", "farissalma", "Adel_eg", "dinaah", "Idris370", "Nour",
    "samirjam", "Majid", "Abu_Faris", "laylafari", "Bilal444", "نور حمزة", "mahmoudlayla", "layladi",
    "Mustafa_uae", "Mariam_ksa", "adelade", "Youssef843", "mahmoudmust", "Bin_Youssef", "Adel", "walidnour",
    "بلال", "zaidma", "Layla445", "Rashid522", "فاطمة هادي", "Ibn_Tariq", "yasminidri", "Jamal711",
    "Al_Walid", "Ibrahim27", "husseinbi", "nabilnour", "AbuHadi", "بلال عمر", "Ibn_Hala", "ahmedre",
    "Zaid_uae", "Nabil835", "reemibr", "majidkar", "salmamajid", "BinHamza", "AlRashid", "Yasmin_uae",
    "Sami107", "samisa", "Hadi144", "khalidade", "mustafaami", "Abu_Mahmoud", "Layla_eg", "Bilal",
};

// Many rows carry ä, ö, ü or ß, so the case step needs Unicode rules and not just A to Z: Jörg in
// upper case is JÖRG. The letter ß is the special one: full Unicode upper-casing writes it as SS,
// which would make GroßerBär one unit longer, while a letter-by-letter mapping leaves it alone.
// GetRandomName measures the length after the case step, so the decorator's limit applies to the
// final spelling in either case. The code drawn beside a row is DE in 5 of 6 draws and CH in the
// sixth.
constexpr const char* kGermanNames[] = {
    "Ritter509", "BrezelTV", "Blitz824", "Zange370", "Stahlchen", "Bärmeister", "Keksmeister", "Wolfritter",
    "Fritz_97", "Adler", "Panzerpanzer", "GroßerZange", "Hasebunker", "Bunkerhase", "Jörg_97", "Zangenebel",
    "Hanna63", "Jannik49", "Uwe", "Bärchen", "Koboldkeks", "Donner", "Zangechen", "Nebelzange", "ZangeHD",
    "EisenTV", "DrNebel", "Lukas_96", "Anna", "Stahlmeister", "Donnernacht", "RitterTV", "Igelchen",
    "Sturmchen", "Bärkeks", "Jürgen", "HammerTV", "Stahlbär", "Maulwurf", "PanzerTV", "StahlTV", "Rolf",
    "WilderPanzer", "Sabine", "GroßerBlitz", "DerAdler", "Bunkerchen", "Bärigel", "Niklas", "Lukas",
    "Hasestahl", "BlitzHD", "Schatten45", "Jan", "Moritz", "DonnerHD", "Ute68", "Bärschatten", "Ute_86",
    "Lukas_87", "Günter", "DerSchatten", "Wolfmeister", "Tim53", "Eisendachs", "Stahleisen", "Stahlblitz",
    "Nebeleisen", "GroßerEisen", "Hanna95", "Igelmeister", "Eisennebel", "Nacht", "HaseTV", "AlterNebel",
    "Dachsnacht", "DrBrezel", "Dachswolf", "SchattenTV", "Klaus_99", "Brezelbrezel", "Jörg_84", "SturmTV",
    "KleinerZange", "DrNacht", "Felix", "Hanna", "Nachtmeister", "Ute_90", "Ute_83", "Hammerigel",
    "Jannik_84", "Lena", "Dachs589", "Bärdonner", "Wolfhase", "Sören", "Blitzdonner", "Jonas", "Lena_84",
    "Dachskeks", "Adlereisen", "Hammer4", "Heike22", "Fritz12", "Günter_84", "WilderHammer", "Wolfbär",
    "Brezel", "Blitzchen", "Bär", "Paul_87", "MaulwurfHD", "Bärbrezel", "IgelTV", "Paul_95", "BunkerTV",
    "Paul", "Jonas_83", "Bunkerritter", "Sabine17", "Heike67", "MaulwurfTV", "AlterPanzer", "Koboldnacht",
    "Heike", "Hammerbrezel", "Heike95", "Donner245", "Hase", "Tim_99", "DrBär", "Panzer", "Blitzigel",
    "DerNacht", "Sören_96", "WilderWolf", "Brezelbär", "Rittersturm", "WilderZange", "Wolfmaulwurf",
    "Dachschen", "AlterBunker", "Moritz13", "Wolf", "Keksnacht", "IgelHD", "Eisenhase", "Niklas_99",
    "Moritz10", "Björn", "GroßerKobold", "WilderBlitz", "Koboldchen", "DerZange", "Keksnebel", "Jörg",
    "Dachs186", "Donnerchen", "NebelHD", "Nebelpanzer", "Hasenacht", "Maulwurfkeks", "BunkerHD", "AlterStahl",
    "Ritter876", "Jannik", "DerMaulwurf", "Kekschen", "DrKeks", "KleinerBlitz", "Koboldsturm", "Ritter244",
    "Dieter_90", "Brezel673", "AlterDonner", "Sturmmeister", "Blitz183", "Sturmwolf", "Niklas3", "Sören44",
    "Jürgen52", "Rolf27", "Kekswolf", "DrEisen", "Ritterkobold", "Koboldwolf", "Brezeladler", "Panzerzange",
    "Igelstahl", "WilderBrezel", "Bunkerdonner", "AlterHase", "Tim", "Maulwurfhase", "Wolfadler",
    "Koboldhammer", "BlitzTV", "WilderSturm", "Panzerkobold", "Brezelkobold", "GroßerStahl", "WolfTV",
    "AlterBlitz", "Kekshammer", "Ritterkeks", "Koboldigel", "Wolfpanzer", "Igelsturm", "Panzerbär",
    "GroßerIgel", "Donnerbär", "Tim_92", "Igelhammer", "DerBlitz", "KleinerBär", "Bärhase", "GroßerRitter",
    "Panzerhase", "Paul26", "Ritter", "Felix_86", "Bunkerbrezel", "Schatten", "Nachtbrezel", "WilderRitter",
    "Dachskobold", "Dieter", "DerEisen", "Uwe63", "Paul1", "Felix_89", "Dachs660", "Keks", "Stahl234",
    "DrKobold", "Brezelbunker", "Uwe6", "Zange", "Jannik12", "Wolfchen", "Anna_83", "Schatten953", "Hase202",
    "Jörg7", "Heike_83", "Stahlstahl", "GroßerNacht", "Igelritter", "DrBunker", "Hanna65", "Jannik14",
    "Björn72", "Bunkerkeks", "Moritz35", "Sören96", "Hasemeister", "Ritterbunker", "Brezel591", "Igel53",
    "Tim_96", "Ute_87", "Kobold899", "Koboldhase", "Dachsblitz", "DerRitter", "Igelkeks", "Stahl212",
    "Dieter15", "WilderNebel", "Sturmkobold", "Ute", "Sturm", "Wolfigel", "DerBunker", "Bunkerzange",
    "Hanna83", "KleinerSturm", "Moritz94", "WilderStahl", "Dachs665", "WilderHase", "DachsTV", "AlterDachs",
    "Dieter_84", "RitterHD", "Hasenebel", "Ritterpanzer", "Heike96", "Jannik68", "Anna_97", "Lena_91",
    "Schattenkeks", "Adlerblitz", "Haseblitz", "WilderDonner", "Björn_87", "Ritter181", "Blitzmeister",
    "Klaus", "Hasehammer", "KeksHD", "Tim99", "Anna57", "Anna_90", "Hammerhase", "Jörg64", "Panzerdonner",
    "Dachs", "DrStahl", "AdlerHD", "DerBär", "NachtTV", "Jonas_94", "Sturmbrezel", "BärTV", "Haseritter",
    "Keksadler", "GroßerSturm", "Leonie", "Klaus_83", "DerKobold", "BrezelHD", "DrBlitz", "KleinerEisen",
    "Panzeradler", "Uwe_98", "Sören85", "Dachsdachs", "Dachsbunker", "Igelblitz", "Donnerzange", "PanzerHD",
    "Sturmritter", "Panzersturm", "KleinerHase", "Blitzdachs", "Dachspanzer", "Ritterbrezel", "Bunkersturm",
    "Kobolddonner", "Blitz", "Jannik41", "Eisen", "Adlerchen", "Hammerritter", "Björn86", "Niklas_88",
    "Jörg49", "Rolf_87", "Lukas_93", "WilderKeks", "Heike_85",
};

// Plain Latin rows, down to two letters such as Al, Ed, Mo and Bo, so code that takes a bot name
// cannot assume three characters or more. Here a row's bytes and UTF-16 units are the same number:
// Storm281 has 8 and may get a decorator, Hornet190 has 9 and may not. The tables are not
// disjoint: RedRust stands both here and in kGenericNames. A name alone thus does not tell where
// it came from, which is why GetRandomName keeps the table in its Pick.
constexpr const char* kEnglishNames[] = {
    "Shadow", "SilentOtter", "DocHawk", "Megan", "MadPixel", "NateFalcon", "Hawkzilla", "MadBean", "Amyxie",
    "MrGrim", "Josh", "SirGecko", "Connor", "HappyRocket", "SneakyVandal", "Zephyr", "Vault", "CrazyFalcon",
    "Storm", "WildDrift", "Nate_ie", "Sloth705", "SilentZephyr", "Jess", "Brandon", "MsGrim", "SirBlaze",
    "Jackxie", "Ryan", "Boxy", "Al", "Jinxie", "GraceGrim", "MsHornet", "Havoc", "LuckyTinker", "TomxOrbit",
    "SneakyQuill", "Meg_ie", "Rustzilla", "RedGhost", "Ed", "Blazester", "Grim", "Benxie", "Wrenchzilla",
    "FastTango", "Joshxy", "Viper391", "Falcon", "MadGecko", "HappyRaven", "DocRhino", "Novazilla",
    "TinyRaven", "LuckyHornet", "Lilyxie", "Ben93", "WildRaven", "Amy", "BigCactus", "DanxOrbit", "OldEcho",
    "Panda234", "CaptZero", "LuckyFalcon", "Kate", "SilentKarma", "MegaHawk", "Meganie", "Meg", "CaptWolf",
    "LilTango", "BraveBean", "Chloe_ie", "TinyQuill", "Liz", "MegaOnyx", "Ben", "CrazyFlint", "CrazyFang",
    "Zephyrzilla", "Mosszilla", "Amyx97", "Meganxie", "Kate_ie", "Chloe", "DocGhost", "Dan", "Orbit", "Jack",
    "BigTango", "Cactus809", "OldGizmo", "BigZero", "MrNacho", "Tinkerster", "MrAsh", "RedQuill", "Jay",
    "CaptDusty", "CaptWasp", "LuckyBean", "Shadow699", "Hornet190", "Mo", "RobRhino", "Tangoie", "Joe",
    "Ella", "Gizmoster", "SlyQuill", "SlyMole", "Ashie", "RedFang", "Hawk897", "SirFalcon", "SlyKodiak",
    "Tinkerie", "Lizxy", "CrazyRaven", "Mo_ie", "DocBlaze", "Nate", "DocGecko", "FastNacho", "LilCactus",
    "MrQuill", "TinyMole", "CoolSprocket", "Havoczilla", "MsBlaze", "Hayleyxy", "Connor_Bolt", "MsToucan",
    "SirLemur", "GrumpyWolf", "Hayley", "CaptUmbra", "Kodiakie", "Nate_y", "Jess_y", "AmyBadger", "Roguester",
    "Rob_ie", "Boie", "MrGizmo", "Otter988", "Nacho", "BigShadow", "Joshy", "SirGrim", "MegaToucan",
    "CaptFlint", "Ellax70", "Boxie", "Ash", "Driftie", "RedRust", "SlyPanda", "GrumpyRocket", "BenBean",
    "Pandaster", "DocVortex", "Ellaxie", "MsVault", "CaptGhost", "SirHornet", "Lily", "Jackxy", "CaptOrbit",
    "MrHavoc", "Chloexie", "Jackie", "MsOrbit", "BigMoss", "DocJinx", "Mo_y", "MsSable", "Tylerx27",
    "Connor_Lynx", "MrGhost", "Jay_Umbra", "RedTinker", "Tylerie", "Connorx58", "MsNacho", "LuckyWolf",
    "Tyler", "Umbra233", "Jackx74", "Walruszilla", "Boy", "Shadow748", "Jay_Pixel", "DarkGhost", "Tomxie",
    "Bunkerie", "TinyShadow", "MsFalcon", "Sablester", "Brandon_ie", "DarkFlint", "Gracex24", "HappyOnyx",
    "MadSpark", "RedHornet", "SirEcho", "SneakyBolt", "MsPixel", "Edy", "CoolDrift", "Ember", "Pandaie",
    "Badgerzilla", "Tyler_ie", "SneakyWasp", "Hayley_ie", "RedWrench", "Spark", "Rob", "SneakyGizmo",
    "LuckyRaven", "DarkStorm", "NatePebble", "MsFrost", "Quokkazilla", "SirOnyx", "Dan_ie", "Ghostster",
    "Moss", "GrumpyBadger", "Joe_y", "MrVault", "Pixelie", "Meganx93", "Dan_75", "GrumpyEmber", "MsQuokka",
    "DocRaven", "Jayxy", "MrBunker", "MadBunker", "Ben_26", "MsRust", "DocHornet", "LuckyEcho", "Onyx87",
    "CaptStorm", "OldYeti", "Benxy", "MsHawk", "EllaYeti", "Lizie", "SirSable", "Rob_51", "CaptViper",
    "Ghost832", "Tom29", "Jessie", "Dustyster", "Bo", "MegaLemur", "Alxy", "LilGrim", "DocBunker",
    "SilentBunker", "SirSpark", "Beny", "WildZephyr", "Al_40", "Bo_Gizmo", "RyanxOrbit", "SirQuill",
    "DocEmber", "Nate_Walrus", "LazyTinker", "MegaRocket", "Nacho885", "MsYeti", "Vortexie", "Nacho535",
    "Otter", "SirFlint", "WildOrbit", "Grimzilla", "CaptQuokka", "MsBean", "Dusty431", "WildGrim",
    "WildSprocket", "Viperster", "SirStorm", "Tinker784", "Panda", "SirGhost", "Jay62", "DarkRaven",
    "Quokka495", "MsMoss", "Jinxster", "BigTinker", "TylerxAsh", "Ryan_y", "Matt", "TinyStorm", "MsEcho",
    "WildZero", "LazySprocket", "Liz_ie", "Tangoster", "Grace", "DocCactus", "Tyler_y", "Amyxy", "Ironzilla",
    "DocKodiak", "CaptBolt", "SilentSloth", "Megxy", "RedAsh", "OldMoss", "CoolMango", "Ella_Cactus",
    "DocMoss", "Storm281", "Mattxy", "CaptTango", "Rhinoie", "Chloe32", "BraveVortex", "DocWrench", "Bo32",
    "Walrus249", "DocSable", "Jinxzilla", "Viperie", "Rhinoster", "SirPebble", "Lily_Rust", "DocViper",
    "MsZero", "BraveOtter", "CaptVortex", "Grace69", "SilentBolt", "Danxy", "SilentPixel", "Jessxie",
    "Cactusster", "Thornie", "Benx4", "Ellax91", "MsFlint", "SlyRaven", "Otterzilla", "Lilyx78", "LuckyJinx",
    "Umbra297", "MsOnyx", "LilyxKodiak", "Dingo", "BraveEmber", "MadGhost", "SirThorn", "SilentWolf",
    "MegaMole", "MsWalrus", "DocZephyr", "CoolLemur", "BigRust", "MsRocket", "Orbitster", "Chloe44",
    "MegThorn", "Ironster", "Lizxie", "Ash538", "Moy", "Dustyie", "MrRogue", "Drift", "SirRogue", "Gizmoie",
};

// Accents are common here, also on first letters, so lower case has to turn Éclair into éclair and
// not only touch A to Z. An accented letter is one UTF-16 unit but two bytes in UTF-8: Crêpe387 is
// 9 bytes and 8 units, just within the decorator's limit. The nation list for this group has FR in
// 4 of 7 entries, CA in 2 and CH in 1. With the group itself drawn one time in eleven, 4 of 77
// calls on average give a row from here together with FR.
constexpr const char* kFrenchNames[] = {
    "Crêpe", "GrosOurs", "Lutin626", "Théo_76", "Loup", "Océane", "LaSanglier", "Inès", "Jérôme", "Noémie17",
    "Louis", "LeChevalier", "Hélène", "Zoé", "Léa", "BaguetteNoir", "Benoît", "Théo85", "RenardNoir",
    "Manon_47", "Chevalier", "Jules", "Gaël_26", "Ombre", "Inès_14", "OursFou", "Fromage", "Théo", "Lutin",
    "OursNoir", "Lucas_88", "Baguette119", "GrosFromage", "LaTempête", "François_20", "Cédric", "Maël", "Léo",
    "Inès81", "Benoît72", "Sanglier", "Océane47", "LaRenard", "Lutin562", "FromageNoir", "LaChevalier",
    "GrosCrêpe", "Chloé", "LaLoup", "Tempête", "Noémie", "François", "Manon77", "Tempête883", "GrosOmbre",
    "Jérôme96", "Hugo", "LaOmbre", "Manon_66", "Éclair", "Baguette311", "CrêpeFou", "FromageFou", "Bastien68",
    "Inès_20", "HibouFou", "Manon", "François77", "LaOurs", "Fromage737", "LaLutin", "ÉclairNoir", "LeLutin",
    "LeSanglier", "Camille13", "Hibou", "LoupFou", "Noémie27", "Hibou177", "LutinNoir", "GrosBaguette",
    "Benoît_95", "François_32", "HibouNoir", "OmbreNoir", "LeFromage", "ChevalierFou", "GrosLoup", "Louis85",
    "Gaël_72", "Hélène_52", "BaguetteFou", "LaFromage", "Hibou528", "Jules_81", "Camille", "LoupNoir",
    "Éclair729", "Renard", "Élise13", "Margaux", "OmbreFou", "Ours", "GrosSanglier", "Lucas", "TempêteNoir",
    "Hugo_35", "François_84", "Théo13", "SanglierFou", "Camille_75", "Loup738", "Chevalier402", "LeLoup",
    "Zoé99", "Éclair994", "LeÉclair", "Maël63", "Ours232", "Gaël30", "RenardFou", "Ours543", "Sanglier687",
    "Louis48", "GrosÉclair", "Chloé97", "Camille25", "Chevalier49", "Margaux3", "LaBaguette", "Baguette",
    "LeBaguette", "Zoé75", "Bastien_53", "Bastien64", "LeCrêpe", "Louis_02", "Jérôme46", "Tempête17",
    "CrêpeNoir", "Élise96", "ÉclairFou", "Bastien", "Cédric_45", "Zoé50", "Léo79", "Renard842", "Louis_34",
    "Fromage720", "Louis_42", "Manon34", "Élise_13", "Élise", "Cédric_46", "Léo96", "Tempête387",
    "Baguette907", "LeOurs", "Jules63", "Camille_03", "Jules_63", "Théo15", "Éclair170", "Léo65",
    "Bastien_19", "Gaël", "Bastien63", "Chloé_17", "Ombre85", "Ours877", "Crêpe387", "Crêpe159", "Ours921",
    "SanglierNoir", "Léa_06", "Théo99", "Ours559", "Noémie_62", "Léo_09", "LaÉclair", "Baguette468",
    "Benoît_68", "Bastien33", "Théo50", "Chloé23", "Camille_09", "Éclair407", "Hibou813", "Hibou547",
    "Renard384", "Fromage191", "LutinFou", "Fromage664", "Tempête756", "Théo_05", "Camille_94", "Zoé_61",
    "Léa72", "LeOmbre", "Baguette413", "François_35", "Ours905", "Zoé15", "Jérôme_56", "Ombre231", "Ours726",
    "Bastien_41", "Zoé_64", "Hibou656", "Inès_92", "Lucas_17", "GrosTempête", "Tempête70", "Lucas81",
};

// Several rows end in a country-like suffix such as _mx, _ar, _cl or _co. It is only part of the
// text: the code is drawn apart from the row, so Íñigo_mx comes with MX in just one of 19 draws,
// as each code of the Spanish list stands there once. The same row shows the length rule: Í and ñ
// take two bytes each in UTF-8, which makes 10 bytes but 8 units, so a decorator is still allowed.
// GetRandomName sets the code to a fixed value only for JP and KR.
constexpr const char* kSpanishNames[] = {
    "Ramón", "Sombra135", "Capitánito", "SuperChurro", "Begoña_cl", "Churro", "SombraFeroz", "Íñigo_co",
    "SuperCapitán", "Toroito", "Churroito", "SuperJefe", "DonLobo", "Mateo", "SuperTrueno", "SombraLoco",
    "Alejo94", "Rocío53", "Pepe", "DonLoco", "LaHalcón", "DonJefe", "ChurroFeroz", "Gatoito", "GatoLoco",
    "Ramón_ar", "LaJefe", "Martín", "Loco", "Jefeito", "LocoLoco", "Íñigo", "Valeria_co", "Andrés",
    "TigreFeroz", "SuperTaco", "Rayoito", "Paco_ar", "HalcónFeroz", "Valeria_cl", "GatoFeroz", "FuegoFeroz",
    "Camila", "Nacho28", "DonSombra", "DonFuego", "Begoña_mx", "Andrés78", "Trueno629", "LoboLoco", "Diego",
    "Truenoito", "ElTrueno", "ElToro", "Diego83", "Alejo47", "Sombraito", "Pablo80", "Toro", "Trueno456",
    "Alejo", "Lupe_cl", "Tigreito", "Ramón_mx", "SuperRayo", "Rocío_ar", "Sofía", "Marisol_mx", "Nacho",
    "DonHalcón", "Tomás83", "Tigre", "Joaquín65", "Martín_co", "Paco", "DonToro", "LaLoco", "ElHalcón",
    "Loboito", "TacoFeroz", "SuperSombra", "TruenoFeroz", "Gato494", "Churro402", "Pablo_mx", "Churro847",
    "Taco717", "ElJefe", "Marisol", "SuperLobo", "Paco19", "SuperToro", "Tomás", "Camila64", "DonGato",
    "CapitánLoco", "SuperGato", "Rocío", "Javi", "Halcón", "ElRayo", "Mateo_ar", "Capitán", "Diego_cl",
    "SuperHalcón", "SuperTigre", "Begoña36", "FuegoLoco", "Locoito", "LaTaco", "Tomás16", "JefeLoco",
    "DonRayo", "Loco628", "ElLoco", "LaCapitán", "LaRayo", "Begoña_co", "Jefe291", "Javi_cl", "Diego81",
    "TacoLoco", "Paco98", "Chema", "DonCapitán", "Inés39", "Javi_ar", "Fuego", "ToroFeroz", "Diego46",
    "Ramón68", "LaLobo", "Alejo98", "Tomás8", "RayoFeroz", "LaToro", "Santi", "Diego_mx", "Lupe80", "Inés",
    "ElChurro", "Jefe", "Rocío_cl", "Trueno327", "SuperFuego", "ElGato", "Sofía30", "ElCapitán", "LocoFeroz",
    "DonChurro", "ToroLoco", "Joaquín", "Pablo41", "Halcónito", "Nacho14", "Churro769", "Paco77", "Tacoito",
    "Pablo", "Taco818", "SuperLoco", "Lobo", "Camila_co", "Sofía_mx", "Taco", "Taco68", "Chema_cl",
    "LoboFeroz", "ElSombra", "Pepe18", "RayoLoco", "Chema_co", "Pablo_cl", "Mateo92", "Rocío67", "Rayo",
    "Mateo67", "LaTigre", "Santi21", "Santi59", "Begoña86", "Sombra", "Begoña", "LaFuego", "Loco913",
    "DonTrueno", "Sombra185", "Paco52", "JefeFeroz", "Tomás_cl", "Camila2", "DonTaco", "Loco748", "Nacho4",
    "ChurroLoco", "Pepe50", "HalcónLoco", "CapitánFeroz", "LaChurro", "Sombra543", "Fuego345", "Pablo39",
    "LaGato", "Gato", "Mateo15", "Mateo80", "Valeria", "LaTrueno", "Valeria_mx", "Chema94", "Andrés46",
    "Capitán298", "ElTigre", "Ramón85", "Churro361", "Pepe_co", "Halcón22", "Santi_co", "Churro377",
    "Alejo_cl", "Fuego334", "Pepe_cl", "Trueno16", "Pepe94", "Santi9", "Tomás29", "TigreLoco", "Andrés95",
    "Churro417", "Camila73", "Lucía67", "Lucía", "Capitán729", "Pablo64", "Joaquín5", "Javi_mx", "Camila16",
    "Sombra694", "Santi_mx", "TruenoLoco", "Inés_ar", "Capitán632", "Íñigo_ar", "Nacho69", "Taco944",
    "Rayo365", "Capitán102", "Íñigo_mx", "Lupe11", "Paco83", "Rayo93", "Trueno", "Diego_ar", "Martín16",
    "Andrés_cl", "Alejo_co", "ElFuego", "Marisol99", "Trueno867", "Tomás_ar", "Lucía93", "Jefe839", "Mateo50",
    "ElTaco", "Santi_ar", "Lobo781", "Santi8", "Jefe746", "Loco712", "Inés_cl", "Toro881", "Sombra417",
    "Chema22", "Lupe76", "Rayo997", "Joaquín29", "DonTigre", "Nacho10", "Chema66", "Tigre610", "Marisol43",
    "Pepe4", "Marisol_cl", "Pablo_ar", "Begoña68", "Inés_co", "Tomás87", "Loco873", "Valeria91", "Toro866",
    "Tigre170", "Tomás22", "Valeria17", "Rocío65", "Lucía_mx", "Pablo46", "Halcón307", "Camila38", "Toro265",
    "Trueno916", "Lupe", "Trueno200", "Alejo59", "Sofía_ar", "Toro266", "Capitán430", "ElLobo", "Pepe_mx",
    "Begoña_ar", "Camila97", "Chema1", "Churro879", "Fuegoito", "Chema86", "Rayo205", "Chema70", "Pablo35",
    "Mateo_co", "Begoña7", "Chema13", "Pablo94", "Toro486", "Santi76", "Valeria66", "Toro929", "Valeria61",
    "Halcón772", "Lobo829", "Chema89", "Taco630", "Valeria_ar", "Valeria39",
};

// A short table of 90 rows with many repeats, and the repeats are weights: 용사 stands here four
// times, so it is 4 of 90 draws, about 4.4%, against 1.1% for a name listed once. The longest row,
// Seoyeon, has 7 UTF-16 units, so every row here is short enough for a decorator. A count of bytes
// would say otherwise: 그림자 is 3 units but 9 bytes in UTF-8. The code is fixed to KR, with no draw
// from a nation list.
constexpr const char* kNamesKR[] = {
    "하은", "용사", "Nara", "용사", "하늘", "용사", "Minjun", "민준", "Doyun", "Seo", "Sua", "Shin", "Oh", "하람", "불꽃",
    "수아", "LeeMin", "은하", "Seo", "예준", "Haneul", "예준", "도윤", "Han", "Sua", "하람", "Bae", "Seoyeon", "Seoyeon",
    "Kang", "Haeun", "서연", "Shin", "Yejun", "Seo", "Byeol", "불꽃", "Shin", "지우", "Jung7", "Jihoon", "지민",
    "Bae", "하람", "Yejun", "ParkSY", "지훈", "Jihoon", "Choi99", "하람", "Doyun", "검객", "바람", "달빛", "나래", "Jiwoo",
    "불꽃", "수아", "Haneul", "Minjun", "태양", "Haeun", "도윤", "KimJH", "Yoon", "전사", "달빛", "Haeun", "도윤", "Han",
    "Oh", "Choi99", "Haneul", "별빛", "Oh", "수아", "Byeol", "Seoyeon", "LeeMin", "전사", "불꽃", "Jiwoo", "은하",
    "Jung7", "민준", "Bae", "태양", "그림자", "용사", "KimJH",
};

// Takes the array by reference, so the compiler works out N from the table and the length is not
// lost; with a plain pointer parameter std::end would not compile. One template thus serves all
// the tables, and a table can grow or shrink without a count to keep in step. An array with no
// elements is not allowed in C++, so each vector made here has at least one row. The generator's
// Draw relies on that, as it indexes the rows without asking whether there are any.
template <size_t N>
std::vector<std::string> Rows(const char* const (&rows)[N]) {
  // Makes a std::string from each pointer, reading up to the closing zero byte, and keeps the
  // order and the repeats, so the weights of the table carry over. A null pointer among the rows
  // would be undefined behaviour. Both ends of the range are known beforehand, so the vector can
  // reserve its full size at once. The result is built directly in the static that receives it,
  // without a second copy of the strings.
  return std::vector<std::string>(std::begin(rows), std::end(rows));
}

}  // namespace

// Gives the vector for one table and builds only that one: a call for KR makes 90 strings and
// leaves the other arrays untouched. Each case has a static of its own, made when control first
// reaches it; other threads that arrive meanwhile wait for it. The result is a reference to that
// static, so it stays good until the program ends, and GetRandomName copies just the row it draws.
// The first call for a table is therefore slower than later ones, which only go through the
// switch.
const std::vector<std::string>& BotNameGenerator::Table(NameTable table) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a NameTable value added without a case. The case is chosen by name, and numbers must not be
  // exchanged between the enums: NameTable::German is 6, but 6 in NationTable is
  // TraditionalChinese, and GetRandomName's own draw has German at 4.
  switch (table) {
    // The braces give every case a scope of its own, which is what lets all eleven statics be
    // called `rows`. Pick starts out with Generic as its table, so before the first name is made
    // LastPick() reports this one.
    case NameTable::Generic: {
      // The static is what keeps the returned reference good. As a plain local the vector would
      // die at the return, and the caller would draw from freed memory.
      static const std::vector<std::string> rows = Rows(kGenericNames);
      return rows;
    }
    // Trace of one name: GetRandomName draws 0, sets NameTable::JP and the code JP, comes here,
    // and Draw picks an index below rows.size(). Only then do the syllable, case and decorator
    // rolls follow.
    case NameTable::JP: {
      static const std::vector<std::string> rows = Rows(kNamesJP);
      return rows;
    }
    // Reached for draw 1, after the country code has been drawn from Nations(). That order is
    // fixed: the code uses up a random number before the row does, so swapping the two would give
    // other names for the same seed.
    case NameTable::SimplifiedChinese: {
      static const std::vector<std::string> rows = Rows(kSimplifiedChineseNames);
      return rows;
    }
    // Kept apart from the simplified rows, with its own static, because the two scripts use
    // different characters. The enum keeps them apart in the same way, both for the names and for
    // the nations.
    case NameTable::TraditionalChinese: {
      static const std::vector<std::string> rows = Rows(kTraditionalChineseNames);
      return rows;
    }
    // Reached for draw 2. The rows go out as they are written in the table, with their capitals;
    // lower or upper case is applied to the caller's copy, so the shared vector keeps its spelling
    // for the next draw.
    case NameTable::Cyrilic: {
      static const std::vector<std::string> rows = Rows(kCyrilicNames);
      return rows;
    }
    // Reached for draw 3. Here too one vector holds both scripts, so whether a name comes out in
    // Arabic or Latin letters depends only on how many rows of each kind the table has; there is
    // no separate roll for it.
    case NameTable::Arabic: {
      static const std::vector<std::string> rows = Rows(kArabicNames);
      return rows;
    }
    // Reached for draw 4. If the 8% syllable roll then succeeds, the row drawn here is thrown
    // away, but the country code and the table noted in Pick stay German.
    case NameTable::German: {
      static const std::vector<std::string> rows = Rows(kGermanNames);
      return rows;
    }
    // Reached for draw 7. Nations() falls back to its English list for a value it does not know,
    // but nothing of the kind happens here: an unknown table gets the empty vector below, not
    // these rows.
    case NameTable::English: {
      static const std::vector<std::string> rows = Rows(kEnglishNames);
      return rows;
    }
    // Reached for draw 5. The enum lists English before French, while the draw has French at 5 and
    // English at 7, so the place of a case in this switch says nothing about its number there.
    case NameTable::French: {
      static const std::vector<std::string> rows = Rows(kFrenchNames);
      return rows;
    }
    // Reached for draw 8, the last one with a case of its own in GetRandomName; 9 and 10 fall to
    // its default and so to the Generic rows.
    case NameTable::Spanish: {
      static const std::vector<std::string> rows = Rows(kSpanishNames);
      return rows;
    }
    // Reached for draw 6, though KR is the last enumerator, with the value 10. Like JP it has no
    // entry in NationTable, so a call to Nations() cannot go with it and the code is set directly.
    case NameTable::KR: {
      static const std::vector<std::string> rows = Rows(kNamesKR);
      return rows;
    }
  }
  // Only a value outside the enumerators gets this far, for instance one cast from a number. It is
  // a static because the function returns a reference, and a temporary would be gone before the
  // caller could look at it.
  static const std::vector<std::string> none;
  // An empty vector can be looped over but not drawn from, as Draw would index a row that does not
  // exist. A new NameTable value therefore needs its case above before GetRandomName may pick it.
  return none;
}

}  // namespace burrow
