#!/usr/bin/env python3
"""Writes the demo deck VANTRO.HST and its title list VANTRO.LST (CP932, CR LF).

Run from anywhere: python3 data/demo/make_demo.py. The output is the same on every run.
Item 1 is the part of speech, item 2 the Japanese meaning, item 3 the English word.
"""

import pathlib

HERE = pathlib.Path(__file__).resolve().parent


# english | part of speech | meaning
WORDS = """
ability|名|能力、才能
able|形|～できる、有能な
accept|動|受け入れる
accident|名|事故、偶然
achieve|動|成し遂げる、達成する
action|名|行動、行為
active|形|活動的な、積極的な
actually|副|実際に、本当は
add|動|加える、付け足す
address|名|住所、演説
admit|動|認める
advice|名|忠告、助言
afford|動|～する余裕がある
afraid|形|恐れて、心配して
agree|動|同意する、賛成する
allow|動|許す、許可する
almost|副|ほとんど、もう少しで
alone|形|ひとりで、孤独な
already|副|すでに、もう
although|接|～だけれども
amount|名|量、総額
ancient|形|古代の、昔の
angry|形|怒った
animal|名|動物
announce|動|発表する、知らせる
answer|名|答え、返事
anxious|形|心配して、切望して
appear|動|現れる、～のように見える
apply|動|申し込む、適用する
area|名|地域、面積、分野
argue|動|議論する、主張する
arrive|動|到着する
article|名|記事、品物
attend|動|出席する、世話をする
attention|名|注意、注目
avoid|動|避ける
aware|形|気づいて、知って
balance|名|釣り合い、残高
basic|形|基本的な
bear|動|耐える、産む
beat|動|打つ、打ち負かす
beautiful|形|美しい
become|動|～になる
begin|動|始める、始まる
behave|動|振る舞う
believe|動|信じる
belong|動|属する、所有物である
benefit|名|利益、恩恵
borrow|動|借りる
bother|動|悩ます、迷惑をかける
brain|名|脳、頭脳
brave|形|勇敢な
breathe|動|呼吸する
bright|形|明るい、頭のよい
broad|形|幅の広い
build|動|建てる、築く
burn|動|燃える、燃やす
business|名|商売、事業、仕事
busy|形|忙しい、にぎやかな
calm|形|穏やかな、落ち着いた
capital|名|首都、資本
care|名|世話、注意、心配
careful|形|注意深い
carry|動|運ぶ、持ち歩く
cause|名|原因、理由
celebrate|動|祝う
century|名|世紀、百年
certain|形|確かな、ある一定の
chance|名|機会、可能性
change|動|変える、変わる
character|名|性格、特徴、登場人物
charge|名|料金、責任
cheap|形|安い
check|動|調べる、確認する
choose|動|選ぶ
citizen|名|市民、国民
clear|形|明らかな、澄んだ
climate|名|気候
close|形|近い、親しい
collect|動|集める
comfortable|形|快適な、心地よい
common|形|共通の、普通の
community|名|地域社会、共同体
company|名|会社、仲間
compare|動|比べる、たとえる
complain|動|不平を言う
complete|形|完全な、完成した
concern|名|関心、心配
condition|名|状態、条件
connect|動|つなぐ、関係づける
consider|動|よく考える、みなす
contain|動|含む
continue|動|続ける、続く
control|動|支配する、制御する
convenient|形|便利な、都合のよい
conversation|名|会話
correct|形|正しい
cost|名|費用、犠牲
country|名|国、田舎
courage|名|勇気
create|動|創造する、生み出す
crowd|名|群衆、人ごみ
culture|名|文化、教養
curious|形|好奇心の強い
custom|名|習慣、慣習
damage|名|損害、被害
danger|名|危険
decide|動|決める、決心する
decrease|動|減る、減らす
deep|形|深い
degree|名|程度、度、学位
delay|名|遅れ、延期
deliver|動|配達する、述べる
demand|名|要求、需要
deny|動|否定する、拒む
depend|動|頼る、～次第である
describe|動|描写する、説明する
desire|名|欲望、願望
destroy|動|破壊する
develop|動|発達させる、開発する
difference|名|違い、差
difficult|形|難しい
direction|名|方向、指示
discover|動|発見する
discuss|動|話し合う
disease|名|病気
distance|名|距離、遠方
divide|動|分ける、割る
doubt|名|疑い
during|前|～の間ずっと
duty|名|義務、関税
eager|形|熱心な、切望して
early|形|早い、初期の
earn|動|稼ぐ、得る
easy|形|簡単な、気楽な
economy|名|経済、節約
education|名|教育
effect|名|効果、影響、結果
effort|名|努力
either|代|どちらか、どちらでも
electricity|名|電気
empty|形|空の、むなしい
encourage|動|励ます、促進する
enemy|名|敵
energy|名|精力、エネルギー
enjoy|動|楽しむ
enough|形|十分な
enter|動|入る、入学する
environment|名|環境
equal|形|等しい、平等な
escape|動|逃げる、免れる
especially|副|特に
event|名|出来事、行事
exactly|副|正確に、まさに
examine|動|調べる、診察する
example|名|例、手本
excellent|形|優れた
exchange|動|交換する
excite|動|興奮させる
exercise|名|運動、練習
exist|動|存在する
expect|動|予期する、期待する
expensive|形|高価な
experience|名|経験
explain|動|説明する
express|動|表現する
fail|動|失敗する、～しそこなう
fair|形|公平な、かなりの
familiar|形|よく知られた、親しい
famous|形|有名な
favorite|形|お気に入りの
fear|名|恐怖、不安
feature|名|特徴、顔立ち
feel|動|感じる
field|名|野原、分野
fight|動|戦う、けんかする
figure|名|数字、姿、人物
fill|動|満たす
final|形|最後の、最終的な
finally|副|ついに、最後に
find|動|見つける、わかる
finish|動|終える
follow|動|ついて行く、従う
foreign|形|外国の
forget|動|忘れる
forgive|動|許す
freedom|名|自由
friendly|形|親しみのある
future|名|未来、将来
gather|動|集める、集まる
general|形|一般的な、全体の
gentle|形|優しい、穏やかな
government|名|政府、政治
grow|動|成長する、育てる
guess|動|推測する
habit|名|習慣、癖
happen|動|起こる、偶然～する
health|名|健康
hear|動|聞こえる、聞く
heavy|形|重い、激しい
history|名|歴史
honest|形|正直な
hope|名|希望
huge|形|巨大な
human|形|人間の
hurry|動|急ぐ
idea|名|考え、思いつき
imagine|動|想像する
important|形|重要な
improve|動|改善する、上達する
include|動|含む
increase|動|増える、増やす
industry|名|産業、勤勉
influence|名|影響、影響力
information|名|情報
instead|副|その代わりに
interest|名|興味、利子
introduce|動|紹介する、導入する
invite|動|招待する
job|名|仕事、職
join|動|参加する、つなぐ
journey|名|旅行
judge|動|判断する、裁く
knowledge|名|知識
language|名|言語、言葉
large|形|大きい、広い
later|副|後で
laugh|動|笑う
lead|動|導く、通じる
learn|動|学ぶ、知る
leave|動|去る、残す
lend|動|貸す
less|形|より少ない
library|名|図書館
lie|動|横たわる、うそをつく
limit|名|限界、制限
local|形|地元の、地方の
lonely|形|寂しい
lose|動|失う、負ける
machine|名|機械
main|形|主な
manage|動|何とか～する、経営する
manner|名|方法、態度、行儀
market|名|市場
marry|動|結婚する
matter|名|事柄、問題
meaning|名|意味
measure|動|測る
medicine|名|薬、医学
meet|動|会う、出迎える
memory|名|記憶、思い出
mention|動|言及する
message|名|伝言
method|名|方法
middle|名|真ん中
mind|名|心、精神
mistake|名|誤り、間違い
modern|形|現代の、近代的な
moment|名|瞬間、時期
money|名|お金
mountain|名|山
move|動|動かす、引っ越す
national|形|国家の、国民の
natural|形|自然の、当然の
nature|名|自然、性質
nearly|副|ほとんど、危うく
necessary|形|必要な
neighbor|名|隣人
nervous|形|神経質な、不安な
notice|動|気づく
novel|名|小説
object|名|物体、目的
offer|動|申し出る、提供する
often|副|しばしば
opinion|名|意見
opportunity|名|機会
order|名|順序、命令、注文
ordinary|形|普通の
own|形|自分自身の
pain|名|痛み、苦労
patient|形|忍耐強い
peace|名|平和、安らぎ
perhaps|副|たぶん、ことによると
period|名|期間、時代
permit|動|許可する
person|名|人
physical|形|身体の、物理的な
planet|名|惑星
pleasure|名|楽しみ、喜び
polite|形|礼儀正しい
poor|形|貧しい、下手な
popular|形|人気のある、大衆の
population|名|人口
possible|形|可能な
power|名|力、権力
practice|名|練習、実践
prefer|動|～の方を好む
prepare|動|準備する
present|名|贈り物、現在
prevent|動|妨げる、防ぐ
price|名|値段、代償
pride|名|誇り、自尊心
probably|副|おそらく
problem|名|問題
produce|動|生産する
promise|名|約束
protect|動|守る、保護する
proud|形|誇りに思う
provide|動|与える、供給する
public|形|公共の、公の
purpose|名|目的
quality|名|質、特質
quiet|形|静かな
raise|動|上げる、育てる
rapid|形|速い
rather|副|むしろ、かなり
reach|動|到着する、届く
realize|動|悟る、実現する
reason|名|理由、理性
receive|動|受け取る
recent|形|最近の
recognize|動|認める、見分ける
reduce|動|減らす
refuse|動|断る、拒む
regard|動|みなす
relation|名|関係
remain|動|残る、～のままである
remember|動|覚えている、思い出す
remind|動|思い出させる
repair|動|修理する
reply|動|返事をする
report|名|報告、報道
require|動|必要とする
research|名|研究、調査
respect|動|尊敬する
responsible|形|責任のある
result|名|結果
return|動|戻る、返す
rich|形|金持ちの、豊かな
rise|動|上がる、昇る
rule|名|規則、支配
safe|形|安全な
save|動|救う、蓄える、節約する
science|名|科学
search|動|捜す、調べる
season|名|季節
secret|名|秘密
seem|動|～のように思われる
sell|動|売る
send|動|送る
sense|名|感覚、意味
serious|形|まじめな、重大な
serve|動|仕える、給仕する
several|形|いくつかの
shape|名|形
share|動|分け合う、共有する
silent|形|静かな、無言の
similar|形|似ている
simple|形|簡単な、質素な
situation|名|状況、立場
skill|名|技術、腕前
society|名|社会
solve|動|解く、解決する
sound|動|～に聞こえる
special|形|特別な
spend|動|過ごす、費やす
spread|動|広がる、広げる
strange|形|奇妙な、見知らぬ
strength|名|力、強さ
succeed|動|成功する、後を継ぐ
suddenly|副|突然
suggest|動|提案する、示唆する
support|動|支える、支持する
suppose|動|思う、仮定する
surface|名|表面
surprise|動|驚かせる
survive|動|生き残る
system|名|制度、組織、体系
talent|名|才能
taste|名|味、好み
teach|動|教える
tear|名|涙
technology|名|科学技術
temperature|名|温度、体温
terrible|形|恐ろしい、ひどい
thank|動|感謝する
though|接|～だけれども
thought|名|考え、思考
throw|動|投げる
tired|形|疲れた、飽きた
together|副|一緒に
tradition|名|伝統
traffic|名|交通
travel|動|旅行する
treat|動|扱う、治療する
trouble|名|困難、もめごと
true|形|本当の、真実の
trust|動|信頼する
try|動|試みる、努力する
understand|動|理解する
unless|接|～でない限り
useful|形|役に立つ
usually|副|たいてい、普通は
valuable|形|貴重な、高価な
various|形|さまざまな
view|名|眺め、見解
village|名|村
visit|動|訪問する
voice|名|声
vote|動|投票する
wait|動|待つ
waste|動|浪費する
wealth|名|富、財産
weather|名|天気
weight|名|重さ、体重
whole|形|全体の、すべての
wide|形|広い
wild|形|野生の、乱暴な
willing|形|喜んで～する
wisdom|名|知恵、賢明さ
wish|動|願う
without|前|～なしで
wonder|動|～かしらと思う、驚く
worry|動|心配する
worth|形|～の価値がある
wrong|形|間違った、悪い
yet|副|まだ、もう
young|形|若い
look forward to|熟|～を楽しみに待つ
take care of|熟|～の世話をする
give up|熟|あきらめる、やめる
""".strip()

# Review hours since 1990-01-01 00:00: from 2025-01-01 00:00 (306816) into December 2025.
FIRST_HOUR = 306816
LAST_HOUR = 315000


class Lcg:
    """A fixed generator, so the deck comes out the same on every Python."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (self.state * 1103515245 + 12345) % (1 << 31)
        return (self.state >> 8) % n


def cards():
    rng = Lcg(2025)
    for number, line in enumerate(WORDS.splitlines()):
        english, part, meaning = line.split("|")
        marker = 1 if number % 29 == 7 else 2
        level = 1 + rng.below(6)
        reviews = level + rng.below(4 * level + 1)
        date = FIRST_HOUR + rng.below(LAST_HOUR - FIRST_HOUR + 1)
        yield marker, reviews, level, date, "（" + part + "）", meaning, english


def encoded(text, limit):
    # A two-byte character may end in the byte of a bracket; only a real bracket would break
    # the line.
    data = text.encode("cp932")
    if len(data) > limit or "[" in text or "]" in text:
        raise SystemExit(f"item does not fit: {text!r}")
    return data


def main():
    lines = []
    for marker, reviews, level, date, item1, item2, item3 in cards():
        head = f"M[{marker}]T[{reviews:3d}]L[{level:1d}]D[{date:5d}]".encode("ascii")
        items = b"".join(b"[" + encoded(t, n) + b"]"
                         for t, n in ((item1, 30), (item2, 40), (item3, 50)))
        lines.append(head + items + b"\r\n")
    if len(lines) < 300:
        raise SystemExit(f"only {len(lines)} cards")
    (HERE / "VANTRO.HST").write_bytes(b"".join(lines))
    title = f"基本英単語 {len(lines)}語（デモ）"
    (HERE / "VANTRO.LST").write_bytes(title.encode("cp932") + b"\r\n")
    print(f"{len(lines)} cards")


if __name__ == "__main__":
    main()
