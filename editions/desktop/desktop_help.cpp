#include "editions/desktop/desktop_help.h"

#include <span>

#include "menus/help.h"

namespace vantro {

namespace {

using Block = std::span<const Text>;

// Every line stays within 79 bytes and every screen within 25 rows, so that the heading is
// still on top when the last prompt comes.
constexpr Text kStarLine{
    "******************　ルミナレクサス 電子暗記カードシステム　******************"};
constexpr Text kShortStarLine{
    "*****************　ルミナレクサス 電子暗記カードシステム　*****************"};

// --- 1. What the system is.
constexpr Text kOverview1[] = {
    {"    本システムは、プログラム vantro（パームトップ版は vantro-palm）と、"},
    {"    学習参考書などから入力した数千語の英単語・熟語のデータベース（現在も"},
    {"    増補中）とで構成されています。"},
    {"    大学入試や英語検定試験で求められる幅広い語彙を覚え、その記憶を保ち、"},
    {"    繰り返し確かめるためのシステムです。昔ながらの単語カードをそのまま"},
    {"    コンピュータに載せ、ランダムな出題、並べ替え、時間の記録、すばやい"},
    {"    検索といった、紙のカードにはできない働きを加えました。"},
};
constexpr Text kOverview2[] = {
    {"    ＭＳ－ＤＯＳが動く機械であれば、デスクトップ機からパームトップ機、"},
    {"    電子手帳まで、機種を選ばずに使えます。データはＤＯＳの普通のテキスト"},
    {"    ファイルですから、どのワープロやエディタでも作ることができます。"},
};
constexpr Text kOverview3[] = {
    {"    覚えたことは時間とともに薄れていきますが、忘れかけたちょうどその時に"},
    {"    復習することを何度も繰り返すと、記憶は長く確かなものになります。"},
    {"    本システムは、この復習のリズムを支えるように作られています。"},
};
constexpr Block kOverview[] = {kOverview1, kOverview2, kOverview3};

// --- 2. The cards and what can be done with them.
constexpr Text kFeatures1[] = {
    {""},
    {"    単語カードは電子のリングに綴じてあり、１本のリングに数千枚まで綴じる"},
    {"    ことができます。カードの表には英単語（半角５０文字以内、１行）を、"},
    {"    裏には日本語の意味（半角３０文字と４０文字以内の２行）を書きます。"},
    {"    カードの隅には最後に復習した日付と時刻が自動的に書き込まれます。"},
    {"    記憶の度合いは１から６までの６段階のレベルで表し、重要な単語には"},
    {"    マーカーでしるしをつけておけます。"},
};
constexpr Text kFeatures2[] = {
    {"    カードは一度にまとめて、シャッフルしたり、復習した時刻の古い順や"},
    {"    レベルの低い順に並べ替えたり、マーカーのついたカードだけを先に集め"},
    {"    たりできます。カード全体を文書ファイルに書き出して印刷することも"},
    {"    できます。"},
    {"    学習は、シャッフルしたカードを１枚ずつめくって行います。"},
};
constexpr Block kFeatures[] = {kFeatures1, kFeatures2};

// --- 2, continued: flipping, the rings and speed.
constexpr Text kMoreFeatures1[] = {
    {"    カードは前へも後ろへも自由にめくれます。キーを押して手でめくるほか、"},
    {"    指定した秒数ごとに自動でめくることもできます。"},
    {"    リングは履歴ファイル VANTRO.HST と VANTRO1.HST ～ VANTRO10.HST の"},
    {"    １１本で、それぞれに最大５０００枚のカードを綴じられます。どの"},
    {"    リングを使うかは、起動したときの一覧から簡単に選べます。"},
};
constexpr Text kMoreFeatures2[] = {
    {"    ファイルの読み書きと並べ替えは、作業ドライブがＲＡＭディスクなら"},
    {"    最も速く、フロッピーディスクではかなり遅くなります。ハードディスク"},
    {"    ではシーク時間が目立ち、ＣＰＵの速さも影響しますので、カードの枚数"},
    {"    はお使いの機械に合わせて決めてください。"},
    {"    なお、カードの枚数とは、履歴ファイルの行数のことです。"},
};
constexpr Block kMoreFeatures[] = {kMoreFeatures1, kMoreFeatures2};

// --- 3. Starting the program.
constexpr Text kStarting1[] = {
    {"    実行に必要なのは、プログラム vantro（パームトップ版は vantro-palm）、"},
    {"    タイトルファイル VANTRO.LST（なくても動きます）、それに履歴ファイル"},
    {"    VANTRO.HST、VANTRO1.HST ～ VANTRO10.HST の１１個のうち少なくとも"},
    {"    一つです。データのファイルはすべてカレントディレクトリに置きます"},
    {"    （作り方は「８．単語データの入力について」で説明します）。"},
    {"    起動するには、そのディレクトリで次のとおりプログラム名を入力し、"},
    {"    リターンキーを押します。"},
    {"                          VANTRO ﾘﾀｰﾝ   です。"},
    {"    （大文字はＤＯＳ版以来の書き方です。実際には小文字で vantro、"},
    {"    パームトップ版なら vantro-palm と入力します。）"},
};
constexpr Text kStarting2[] = {
    {"    起動するとタイトル画面に現在の機種が表示されます。そのままでよければ"},
    {"    [RET]を、機種を変えるときは[スペース]を押して機種選択画面で選びます。"},
    {"    選んだ機種はシステムファイル VANTRO.SYS に記録され、次の起動からは"},
    {"    それが初めから表示されますので、機種の選択は最初の一度だけで済みます。"},
};
constexpr Block kStarting[] = {kStarting1, kStarting2};

// --- 4. Drilling.
constexpr Text kStudying1[] = {
    {"    学習は、サブメニューで [J] か [E] を押して始めます（[J] と [E] では"},
    {"    問題と解答の面が入れ替わります）。まず問題が表示され、続いて解答が"},
    {"    表示されます。手動めくりではキーを押したとき、自動めくりでは設定した"},
    {"    秒数がたったときに解答が出ます。"},
    {"    解答を見たら、その単語をどれだけ覚えていたかを、数字キーの１（未熟）"},
    {"    から６（完全）までで評価します。スペースキーは６と同じです。"},
    {"    [RET]はレベルを変えずに次のカードへ進み、[BS]は一つ前に戻ります。"},
};
constexpr Text kStudying2[] = {
    {"    仕上げの段階では、次の繰り返しをお勧めします。知っている単語には"},
    {"    スペースキーを、知らない単語には[RET]を押してひと通りめくったら、"},
    {"    メインメニューの[0]でシャッフルし、続けて[4]でレベルの低い順に"},
    {"    並べ替えてから、もう一度めくります。こうすると、まだ覚えていない"},
    {"    単語ほど先に出てくるようになります。"},
};
constexpr Block kStudying[] = {kStudying1, kStudying2};

// --- 5. Machines.
constexpr Text kMachines1[] = {
    {"    ＮＥＣ ＰＣ－９８シリーズの全機種（ＬＴ、Ｈ９８、ＸＬを含む）と、"},
    {"    ＥＰＳＯＮの９８互換機の全機種で動作します。このほか、日本語ＭＳ－ＤＯＳ"},
    {"    が動く機械であれば、機種を問わず使えます（古い版や英語版のＤＯＳでは"},
    {"    動きません）。"},
};
constexpr Text kMachines2[] = {
    {"    本プログラムはエスケープシーケンスを多く使うため、ＩＢＭの日本語ＤＯＳ"},
    {"    では CONFIG.SYS に ANSI.SYS を登録しておく必要があります。"},
    {"    エスケープシーケンスを扱うドライバが別になっているシステムでも、"},
    {"    そのドライバを登録してください。なお、ＡＸ機の一部では正しく動かない"},
    {"    ことがあります。"},
};
constexpr Block kMachines[] = {kMachines1, kMachines2};

// --- 6. Where help is found.
constexpr Text kSupport1[] = {
    {"    使い方で分からないことがあるときは、まずこのヘルプをご覧ください。"},
    {"    ヘルプは、メインメニューとサブメニューのどちらでも [H] キーで表示"},
    {"    できます。"},
    {"    さらに詳しい説明は、プログラムに添付の README と、マニュアルページ"},
    {"    （端末で man vantro と入力します）にあります。作業ドライブの指定、"},
    {"    マウスや音の使い方、ファイルの扱いなどはそちらで調べられます。"},
};
constexpr Text kSupport2[] = {
    {"    ご質問や不具合のお知らせは、本プログラムを入手した配布元へお寄せ"},
    {"    ください。その際は、README とマニュアルページで調べた内容と、"},
    {"    お使いの端末の種類を書き添えていただくと、答えが早く見つかります。"},
    {"    プログラムの複製は、入手した配布物一式を複写すれば作れます。ソース"},
    {"    から組み立て直す手順は README にあります。"},
};
constexpr Block kSupport[] = {kSupport1, kSupport2};

// --- 7. Copying, redistributing and quoting: the notice of the GNU GPL, version 3 or later.
constexpr Text kRedistribution1[] = {
    {"    本プログラムはフリーソフトウェアです。フリーソフトウェア財団の公表した"},
    {"    ＧＮＵ一般公衆利用許諾書（ＧＮＵ ＧＰＬ）の第３版か、それ以降の版"},
    {"    （どちらにするかはあなたが選べます）の条件に従って、複製・再配布・"},
    {"    改変をすることができます。"},
    {"    本プログラムは役に立つことを願って配布されますが、まったくの無保証です。"},
    {"    商品性や特定の目的への適合性についての暗黙の保証もありません。詳しくは"},
    {"    ＧＮＵ一般公衆利用許諾書をご覧ください。"},
};
constexpr Text kRedistribution2[] = {
    {"    許諾書の全文は、ソースに添付の LICENSE にあります。Debian では"},
    {"    /usr/share/common-licenses/GPL-3 にも収められています。"},
    {"    プログラムを人に渡すときは、許諾書を添え、ソースも手に入るように"},
    {"    してください。変更して渡すときは、変更したことを明記してください。"},
    {"    このヘルプやマニュアルページの文章も、同じ条件で転載・引用できます。"},
    {"    なお、ご自分で入力した単語データ（履歴ファイルやタイトルファイル）は"},
    {"    あなた自身のものです。自由に複製し、人と交換してかまいません。"},
};
constexpr Block kRedistribution[] = {kRedistribution1, kRedistribution2};

// --- 8. Entering word data: the history file format.
constexpr Text kWordData1[] = {
    {"    拡張子が .HST のファイルは履歴データファイルで、各行が次の形をした"},
    {"    ＤＯＳのテキストファイル（シフトＪＩＳ）です。"},
    {"    M[マーカー]T[復習回数]L[定着度]D[日付][第１項目][第２項目][第３項目]"},
    {"    マーカー、復習回数、定着度（レベル）、日付と三つの項目を、それぞれ"},
    {"    角かっこ [ ] で囲んで並べます。"},
    {"    マーカーは 2 ならマークなし、1 ならマーク付きです。定着度は 1（まだ"},
    {"    覚えていない）から 6（完全に覚えた）までです。日付は最後に復習した"},
    {"    時刻で、1990年1月1日0時からの経過時間（時間単位）で表します。"},
};
constexpr Text kWordData2[] = {
    {"    新しい単語は、M、T、L、D の各欄に適当な値を入れても、次のように空の"},
    {"    ままにしてもかまいません。ただし空の欄も [] と書き、省略はできません。"},
    {"　             M[]T[]L[]D[][第１項目][第２項目][第３項目]"},
    {"    データは、どのテキストエディタやワープロでも入力できます（保存は"},
    {"    シフトＪＩＳのテキスト形式で）。項目が四つ以上あっても、使われるのは"},
    {"    初めの三つだけです。各項目は、第１項目が半角３０文字、第２項目が"},
    {"    ４０文字、第３項目が５０文字以内に収めてください。"},
};
constexpr Block kWordData[] = {kWordData1, kWordData2};

// --- The title list file, with example titles.
constexpr Text kTitleList1[] = {
    {"    VANTRO.LST は、１１個の履歴ファイル VANTRO.HST ～ VANTRO10.HST に"},
    {"    タイトルをつけるファイルです。１行が半角５０文字（全角２５文字）以内"},
    {"    の１１行からなるテキストファイルで、各行が上から順に VANTRO.HST、"},
    {"    VANTRO1.HST ～ VANTRO10.HST に対応します。内容はご自分のデータに"},
    {"    合わせて自由に書き換えてください。たとえば次のように書きます（←から"},
    {"    右は説明で、ファイルには書きません）。"},
};
constexpr Text kTitleList2[] = {
    {"    基本英単語（大学入試・基礎編）      ←この内容がVANTRO.HST に対応"},
    {"    重要英単語（大学入試・標準編）      ←この内容がVANTRO1.HSTに対応"},
    {"    難関英単語（大学入試・発展編）      ←この内容がVANTRO2.HSTに対応"},
    {"    英熟語・慣用表現                    ←この内容がVANTRO3.HSTに対応"},
    {"    英検２級 必修語彙                   ←この内容がVANTRO4.HSTに対応"},
    {"    英検準１級 必修語彙                 ←この内容がVANTRO5.HSTに対応"},
    {"    TOEIC 頻出語彙                      ←この内容がVANTRO6.HSTに対応"},
    {"    ビジネス英語                        ←この内容がVANTRO7.HSTに対応"},
    {"    時事英語（新聞・ニュース）          ←この内容がVANTRO8.HSTに対応"},
    {"    科学技術英語                        ←この内容がVANTRO9.HSTに対応"},
    {"    ------------------------------------"},
    {"    自分で集めた単語                    ←この内容がVANTRO10.HSTに対応"},
};
constexpr Block kTitleList[] = {kTitleList1, kTitleList2};

// --- 9. From vocabulary to reading.
constexpr Text kReading1[] = {
    {"    新しい単語は、実際の英文を読みながら、辞書を引いたその場で入力して"},
    {"    いくのが一番です。とはいえ、すぐに使えるよう、学習参考書などから"},
    {"    基本語・重要語をおよそ５０００語入力してあります。"},
    {"    英文を読みこなすには、単語のほかに熟語や文法、構文の力も欠かせません。"},
    {"    単語を覚えたら、ぜひ多くの英文に触れて、その力も養ってください。"},
    {"    登録できる単語の数は、リング１本に５０００枚、１１本までという上限の"},
    {"    ほかは、ディスクの空き容量だけで決まります。"},
};
constexpr Text kReading2[] = {
    {"    本システムが、皆さんの単語力を読解力へと飛躍させる助けになることを"},
    {"    心から願っています。"},
};
constexpr Block kReading[] = {kReading1, kReading2};

constexpr HelpScreen kScreens[] = {
    {kStarLine, {"                          【  １．概要説明  】"}, kOverview},
    {kStarLine, {"                          【  ２．機能概要  】"}, kFeatures},
    {kStarLine, {"                          【  続．機能概要  】"}, kMoreFeatures},
    {kStarLine, {"                          【  ３．実行方法  】"}, kStarting},
    {kStarLine, {"                          【  ４．学習方法  】"}, kStudying},
    {kStarLine, {"                          【  ５．適合機種  】"}, kMachines},
    {kStarLine, {"                    【  ６．ユーザーサポートについて 】"}, kSupport},
    {kStarLine, {"            　   【  ７．プログラムの再配布・転載について 】"}, kRedistribution},
    {kShortStarLine, {"                     【  ８．単語データの入力について 】"}, kWordData},
    {kShortStarLine, {"                 【  データタイトル ファイルの作成方法  】"}, kTitleList},
    {kStarLine, {"                 【  ９．単語力から読解力への飛躍について 】"}, kReading},
};

constexpr HelpText kHelp{kScreens};

}  // namespace

const HelpText& desktop_help() { return kHelp; }

}  // namespace vantro
