<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ControlTexts</name>
    <message>
        <source>Bypass of the high-pass filter</source>
        <translation>Bypass of the high-pass filter</translation>
    </message>
    <message>
        <source>Bypass of the low-pass filter</source>
        <translation>Bypass of the low-pass filter</translation>
    </message>
    <message>
        <source>Frequency of the high-pass filter</source>
        <translation>Frequency of the high-pass filter</translation>
    </message>
    <message>
        <source>Gain of the high-pass filter</source>
        <translation>Gain of the high-pass filter</translation>
    </message>
    <message>
        <source>Frequency of the low-pass filter</source>
        <translation>Frequency of the low-pass filter</translation>
    </message>
    <message>
        <source>Gain of the low-pass filter</source>
        <translation>Gain of the low-pass filter</translation>
    </message>
    <message>
        <source>Frequency of band %1</source>
        <translation>Frequency of band %1</translation>
    </message>
    <message>
        <source>Gain of band %1</source>
        <translation>Gain of band %1</translation>
    </message>
    <message>
        <source>Q (narrowness) of band %1</source>
        <translation>Q (narrowness) of band %1</translation>
    </message>
    <message>
        <source>Bypass of the compressor</source>
        <translation>Bypass of the compressor</translation>
    </message>
    <message>
        <source>Threshold of the compressor</source>
        <translation>Threshold of the compressor</translation>
    </message>
    <message>
        <source>Hold time of the compressor</source>
        <translation>Hold time of the compressor</translation>
    </message>
    <message>
        <source>Depth of the compressor</source>
        <translation>Depth of the compressor</translation>
    </message>
    <message>
        <source>Attack time of the compressor</source>
        <translation>Attack time of the compressor</translation>
    </message>
    <message>
        <source>Release time of the compressor</source>
        <translation>Release time of the compressor</translation>
    </message>
    <message>
        <source>Input whose signal drives the compressor (side chain)</source>
        <translation>Input whose signal drives the compressor (side chain)</translation>
    </message>
    <message>
        <source>Bypass of the gate</source>
        <translation>Bypass of the gate</translation>
    </message>
    <message>
        <source>Threshold of the gate</source>
        <translation>Threshold of the gate</translation>
    </message>
    <message>
        <source>Hold time of the gate</source>
        <translation>Hold time of the gate</translation>
    </message>
    <message>
        <source>Level of input %1</source>
        <translation>Level of input %1</translation>
    </message>
    <message>
        <source>Mute of input %1</source>
        <translation>Mute of input %1</translation>
    </message>
    <message>
        <source>Level of input %1 in output %2</source>
        <translation>Level of input %1 in output %2</translation>
    </message>
    <message>
        <source>Bypass of the limiter</source>
        <translation>Bypass of the limiter</translation>
    </message>
    <message>
        <source>Threshold of the limiter</source>
        <translation>Threshold of the limiter</translation>
    </message>
    <message>
        <source>Soft knee of the limiter</source>
        <translation>Soft knee of the limiter</translation>
    </message>
    <message>
        <source>Attack time of the limiter</source>
        <translation>Attack time of the limiter</translation>
    </message>
    <message>
        <source>Release time of the limiter</source>
        <translation>Release time of the limiter</translation>
    </message>
    <message>
        <source>Level of output %1</source>
        <translation>Level of output %1</translation>
    </message>
    <message>
        <source>Mute of output %1</source>
        <translation>Mute of output %1</translation>
    </message>
    <message>
        <source>Master level</source>
        <translation>Master level</translation>
    </message>
    <message>
        <source>Master mute</source>
        <translation>Master mute</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1, %2. %3</source>
        <translation>%1, %2. %3</translation>
    </message>
    <message>
        <source>IN %1</source>
        <translation>IN %1</translation>
    </message>
    <message>
        <source>OUT %1</source>
        <translation>OUT %1</translation>
    </message>
    <message>
        <source>high-pass bypass</source>
        <translation>high-pass bypass</translation>
    </message>
    <message>
        <source>low-pass bypass</source>
        <translation>low-pass bypass</translation>
    </message>
    <message>
        <source>high-pass frequency</source>
        <translation>high-pass frequency</translation>
    </message>
    <message>
        <source>high-pass gain</source>
        <translation>high-pass gain</translation>
    </message>
    <message>
        <source>low-pass frequency</source>
        <translation>low-pass frequency</translation>
    </message>
    <message>
        <source>low-pass gain</source>
        <translation>low-pass gain</translation>
    </message>
    <message>
        <source>band %1 frequency</source>
        <translation>band %1 frequency</translation>
    </message>
    <message>
        <source>band %1 gain</source>
        <translation>band %1 gain</translation>
    </message>
    <message>
        <source>band %1 Q</source>
        <translation>band %1 Q</translation>
    </message>
    <message>
        <source>compressor bypass</source>
        <translation>compressor bypass</translation>
    </message>
    <message>
        <source>compressor threshold</source>
        <translation>compressor threshold</translation>
    </message>
    <message>
        <source>compressor hold time</source>
        <translation>compressor hold time</translation>
    </message>
    <message>
        <source>compressor depth</source>
        <translation>compressor depth</translation>
    </message>
    <message>
        <source>compressor attack</source>
        <translation>compressor attack</translation>
    </message>
    <message>
        <source>compressor release</source>
        <translation>compressor release</translation>
    </message>
    <message>
        <source>compressor side chain</source>
        <translation>compressor side chain</translation>
    </message>
    <message>
        <source>gate bypass</source>
        <translation>gate bypass</translation>
    </message>
    <message>
        <source>gate threshold</source>
        <translation>gate threshold</translation>
    </message>
    <message>
        <source>gate hold time</source>
        <translation>gate hold time</translation>
    </message>
    <message>
        <source>limiter bypass</source>
        <translation>limiter bypass</translation>
    </message>
    <message>
        <source>limiter threshold</source>
        <translation>limiter threshold</translation>
    </message>
    <message>
        <source>limiter knee</source>
        <translation>limiter knee</translation>
    </message>
    <message>
        <source>limiter attack</source>
        <translation>limiter attack</translation>
    </message>
    <message>
        <source>limiter release</source>
        <translation>limiter release</translation>
    </message>
    <message>
        <source>level</source>
        <translation>level</translation>
    </message>
    <message>
        <source>mute</source>
        <translation>mute</translation>
    </message>
    <message>
        <source>IN %1 &gt; OUT %2</source>
        <translation>IN %1 &gt; OUT %2</translation>
    </message>
    <message>
        <source>MASTER level</source>
        <translation>MASTER level</translation>
    </message>
    <message>
        <source>MASTER mute</source>
        <translation>MASTER mute</translation>
    </message>
</context>
<context>
    <name>Discovery</name>
    <message>
        <source>Cannot use UDP port %1: %2</source>
        <translation>Cannot use UDP port %1: %2</translation>
    </message>
    <message>
        <source>Cannot send the discovery probe to %1:%2: %3</source>
        <translation>Cannot send the discovery probe to %1:%2: %3</translation>
    </message>
    <message>
        <source>Cannot send the settings to %1:%2: %3</source>
        <translation>Cannot send the settings to %1:%2: %3</translation>
    </message>
</context>
<context>
    <name>DiscoveryCli</name>
    <message>
        <source>Where the discovery probe and settings go (default 255.255.255.255).</source>
        <translation>Where the discovery probe and settings go (default 255.255.255.255).</translation>
    </message>
    <message>
        <source>ADDRESS</source>
        <translation>ADDRESS</translation>
    </message>
    <message>
        <source>The units&apos; UDP port (default %1).</source>
        <translation>The units&apos; UDP port (default %1).</translation>
    </message>
    <message>
        <source>PORT</source>
        <translation>PORT</translation>
    </message>
    <message>
        <source>This computer&apos;s UDP port for discovery (default %1; 0 for any).</source>
        <translation>This computer&apos;s UDP port for discovery (default %1; 0 for any).</translation>
    </message>
    <message>
        <source>This computer&apos;s address as the units see it (default: the address of the interface that reaches the broadcast address).</source>
        <translation>This computer&apos;s address as the units see it (default: the address of the interface that reaches the broadcast address).</translation>
    </message>
    <message>
        <source>The six-digit code the units expect with new settings (default: $%1, else the factory code).</source>
        <translation>The six-digit code the units expect with new settings (default: $%1, else the factory code).</translation>
    </message>
    <message>
        <source>CODE</source>
        <translation>CODE</translation>
    </message>
    <message>
        <source>--broadcast needs a dotted address such as 255.255.255.255</source>
        <translation>--broadcast needs a dotted address such as 255.255.255.255</translation>
    </message>
    <message>
        <source>--computer-address needs a dotted address such as 192.168.1.5</source>
        <translation>--computer-address needs a dotted address such as 192.168.1.5</translation>
    </message>
    <message>
        <source>--udp-port needs a number from 1 to 65535</source>
        <translation>--udp-port needs a number from 1 to 65535</translation>
    </message>
    <message>
        <source>--udp-local-port needs a number from 0 to 65535</source>
        <translation>--udp-local-port needs a number from 0 to 65535</translation>
    </message>
    <message>
        <source>the settings code must be six digits</source>
        <translation>the settings code must be six digits</translation>
    </message>
</context>
<context>
    <name>LinkIndicator</name>
    <message>
        <source>no target</source>
        <translation>no target</translation>
    </message>
    <message>
        <source>linked</source>
        <translation>linked</translation>
    </message>
    <message>
        <source>link lost</source>
        <translation>link lost</translation>
    </message>
    <message>
        <source>linking...</source>
        <translation>linking...</translation>
    </message>
    <message>
        <source>demonstration</source>
        <translation>demonstration</translation>
    </message>
    <message>
        <source>MAC %1</source>
        <translation>MAC %1</translation>
    </message>
    <message>
        <source>The link: its target (a unit&apos;s network address and port, or a serial device), its state (linked, demonstration without a unit, link lost) and, when a scan found the unit, its hardware (MAC) address</source>
        <translation>The link: its target (a unit&apos;s network address and port, or a serial device), its state (linked, demonstration without a unit, link lost) and, when a scan found the unit, its hardware (MAC) address</translation>
    </message>
</context>
<context>
    <name>LinkTarget</name>
    <message>
        <source>&apos;%1&apos; is not a dotted address (four numbers 0..255, as 192.168.1.100)</source>
        <translation>&apos;%1&apos; is not a dotted address (four numbers 0..255, as 192.168.1.100)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a port (1..65535)</source>
        <translation>&apos;%1&apos; is not a port (1..65535)</translation>
    </message>
</context>
<context>
    <name>MemoryNames</name>
    <message>
        <source>&quot;memories&quot; is not a list</source>
        <translation>&quot;memories&quot; is not a list</translation>
    </message>
    <message>
        <source>a memory has no mode number from 1 to 10</source>
        <translation>a memory has no mode number from 1 to 10</translation>
    </message>
    <message>
        <source>the name or note of mode %1 is not text</source>
        <translation>the name or note of mode %1 is not text</translation>
    </message>
    <message>
        <source>not readable at character %1: %2</source>
        <translation>not readable at character %1: %2</translation>
    </message>
    <message>
        <source>not a file of memory names</source>
        <translation>not a file of memory names</translation>
    </message>
    <message>
        <source>a version this program does not know</source>
        <translation>a version this program does not know</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>it is larger than %1 bytes</translation>
    </message>
    <message>
        <source>&quot;units&quot; is not a list</source>
        <translation>&quot;units&quot; is not a list</translation>
    </message>
    <message>
        <source>a unit has neither a MAC nor a target</source>
        <translation>a unit has neither a MAC nor a target</translation>
    </message>
    <message>
        <source>cannot create the folder of %1</source>
        <translation>cannot create the folder of %1</translation>
    </message>
    <message>
        <source>cannot keep the unreadable %1 as %2</source>
        <translation>cannot keep the unreadable %1 as %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>The memory names in %1 are ignored: %2. The file is kept beside it under a dated name ending in .broken when a name is next saved.</source>
        <translation>The memory names in %1 are ignored: %2. The file is kept beside it under a dated name ending in .broken when a name is next saved.</translation>
    </message>
    <message>
        <source>a %1 cannot hold a control character such as a line break, a tab or an escape</source>
        <translation>a %1 cannot hold a control character such as a line break, a tab or an escape</translation>
    </message>
    <message>
        <source>a %1 can be at most %2 characters long</source>
        <translation>a %1 can be at most %2 characters long</translation>
    </message>
    <message>
        <source>name</source>
        <translation>name</translation>
    </message>
    <message>
        <source>note</source>
        <translation>note</translation>
    </message>
    <message>
        <source>Memory mode %1 was not named: %2</source>
        <translation>Memory mode %1 was not named: %2</translation>
    </message>
    <message>
        <source>cannot save %1: another program keeps it locked (%2)</source>
        <translation>cannot save %1: another program keeps it locked (%2)</translation>
    </message>
    <message>
        <source>&quot;channels&quot; is not an object</source>
        <translation>&quot;channels&quot; is not an object</translation>
    </message>
    <message>
        <source>channel &quot;%1&quot; is not IN1..IN8 or OUT1..OUT8 with a name</source>
        <translation>channel &quot;%1&quot; is not IN1..IN8 or OUT1..OUT8 with a name</translation>
    </message>
    <message>
        <source>%1 was not named: %2</source>
        <translation>%1 was not named: %2</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>Master In</source>
        <translation>Master In</translation>
    </message>
    <message>
        <source>Mix</source>
        <translation>Mix</translation>
    </message>
    <message>
        <source>Master Out</source>
        <translation>Master Out</translation>
    </message>
    <message>
        <source>Utilities</source>
        <translation>Utilities</translation>
    </message>
    <message>
        <source>MUTE</source>
        <translation>MUTE</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Store</translation>
    </message>
    <message>
        <source>Recall</source>
        <translation>Recall</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Filter In</source>
        <translation>Filter In</translation>
    </message>
    <message>
        <source>Filter Out</source>
        <translation>Filter Out</translation>
    </message>
    <message>
        <source>EQUALIZER IN</source>
        <translation>EQUALIZER IN</translation>
    </message>
    <message>
        <source>BYPASS</source>
        <translation>BYPASS</translation>
    </message>
</context>
<context>
    <name>RemoteEndpoint</name>
    <message>
        <source>The remote page needs ADDRESS:PORT, for example 192.168.1.20:8530, not &quot;%1&quot;.</source>
        <translation>The remote page needs ADDRESS:PORT, for example 192.168.1.20:8530, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an address of this computer (a dotted address such as 192.168.1.20).</source>
        <translation>&quot;%1&quot; is not an address of this computer (a dotted address such as 192.168.1.20).</translation>
    </message>
    <message>
        <source>The remote page is served on one address of this computer; &quot;%1&quot; is not one.</source>
        <translation>The remote page is served on one address of this computer; &quot;%1&quot; is not one.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a port (1 to 65535).</source>
        <translation>&quot;%1&quot; is not a port (1 to 65535).</translation>
    </message>
</context>
<context>
    <name>RemoteServer</name>
    <message>
        <source>The remote page cannot be served on %1: %2</source>
        <translation>The remote page cannot be served on %1: %2</translation>
    </message>
</context>
<context>
    <name>SerialAccess</name>
    <message>
        <source>No permission to open %1: join the dialout group (sudo adduser $USER dialout), then log in again.</source>
        <translation>No permission to open %1: join the dialout group (sudo adduser $USER dialout), then log in again.</translation>
    </message>
</context>
<context>
    <name>StatusTexts</name>
    <message>
        <source>Link to the unit lost (the serial device hung up or went away): demonstration mode. Press Link to link again.</source>
        <translation>Link to the unit lost (the serial device hung up or went away): demonstration mode. Press Link to link again.</translation>
    </message>
    <message>
        <source>Link to the unit lost (%1): demonstration mode. Press Link to link again.</source>
        <translation>Link to the unit lost (%1): demonstration mode. Press Link to link again.</translation>
    </message>
    <message>
        <source>Link to the unit lost: demonstration mode. Press Link to link again.</source>
        <translation>Link to the unit lost: demonstration mode. Press Link to link again.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a network address: type four numbers from 0 to 255 separated by dots, for example 192.168.1.70.</source>
        <translation>&quot;%1&quot; is not a network address: type four numbers from 0 to 255 separated by dots, for example 192.168.1.70.</translation>
    </message>
    <message>
        <source>The unit did not confirm the store of mode %1.</source>
        <translation>The unit did not confirm the store of mode %1.</translation>
    </message>
    <message>
        <source>网络关闭，未连接到设备！</source>
        <translation>Network connection closed: not connected to the unit.</translation>
    </message>
    <message>
        <source>网络开启成功，已连接控制板！  </source>
        <translation>Network connection open: connected to the unit.</translation>
    </message>
    <message>
        <source>sckError  9 错误 </source>
        <translation>Socket error 9</translation>
    </message>
    <message>
        <source>网络关闭，未连接到设备</source>
        <translation>Network connection closed: the unit could not be reached.</translation>
    </message>
    <message>
        <source>Nothing answers at %1 (connection refused). Is the unit on, and is the address right?</source>
        <translation>Nothing answers at %1 (connection refused). Is the unit on, and is the address right?</translation>
    </message>
    <message>
        <source>Nothing answered at %1 in time (the connection timed out). Is the unit on, and is it on this computer&apos;s network?</source>
        <translation>Nothing answered at %1 in time (the connection timed out). Is the unit on, and is it on this computer&apos;s network?</translation>
    </message>
    <message>
        <source>%1 cannot be reached from this computer (no route to it). Is the network cable in, and is the address in this computer&apos;s network?</source>
        <translation>%1 cannot be reached from this computer (no route to it). Is the network cable in, and is the address in this computer&apos;s network?</translation>
    </message>
    <message>
        <source>No computer on the network is called %1. Check the name, or type the unit&apos;s address, for example 192.168.1.70.</source>
        <translation>No computer on the network is called %1. Check the name, or type the unit&apos;s address, for example 192.168.1.70.</translation>
    </message>
    <message>
        <source>The connection to %1 failed. Is the unit on, and is the address right?</source>
        <translation>The connection to %1 failed. Is the unit on, and is the address right?</translation>
    </message>
    <message>
        <source>The connection to %1 failed (%2). Is the unit on, and is the address right?</source>
        <translation>The connection to %1 failed (%2). Is the unit on, and is the address right?</translation>
    </message>
    <message>
        <source>No target is chosen, so the link probe went nowhere. Choose a serial port or type the unit&apos;s address in the list, then press Link.</source>
        <translation>No target is chosen, so the link probe went nowhere. Choose a serial port or type the unit&apos;s address in the list, then press Link.</translation>
    </message>
    <message>
        <source>Nothing answered the link probe at %1 within half a second. Is the unit on and connected, and is the target right?</source>
        <translation>Nothing answered the link probe at %1 within half a second. Is the unit on and connected, and is the target right?</translation>
    </message>
    <message>
        <source>There is no serial device %1. Is the unit&apos;s cable plugged in, and is the name right?</source>
        <translation>There is no serial device %1. Is the unit&apos;s cable plugged in, and is the name right?</translation>
    </message>
    <message>
        <source>The serial device %1 could not be opened. Is another program using it?</source>
        <translation>The serial device %1 could not be opened. Is another program using it?</translation>
    </message>
    <message>
        <source>The serial device %1 could not be opened (%2). Is another program using it?</source>
        <translation>The serial device %1 could not be opened (%2). Is another program using it?</translation>
    </message>
</context>
<context>
    <name>TotalPresetActions</name>
    <message>
        <source>Save Total Preset As</source>
        <translation>Save Total Preset As</translation>
    </message>
    <message>
        <source>Total Preset files (*.toa)</source>
        <translation>Total Preset files (*.toa)</translation>
    </message>
    <message>
        <source>Load Total Preset From</source>
        <translation>Load Total Preset From</translation>
    </message>
    <message>
        <source>the file could not be written in full</source>
        <translation>the file could not be written in full</translation>
    </message>
    <message>
        <source>The preset was not saved to %1: %2.
A file already there is unchanged.</source>
        <translation>The preset was not saved to %1: %2.
A file already there is unchanged.</translation>
    </message>
    <message>
        <source>数据保存成功</source>
        <translation>The settings were saved.</translation>
    </message>
    <message>
        <source>%1 is not a regular file.
Nothing was loaded.</source>
        <translation>%1 is not a regular file.
Nothing was loaded.</translation>
    </message>
    <message>
        <source>%1 could not be read: %2.
Nothing was loaded.</source>
        <translation>%1 could not be read: %2.
Nothing was loaded.</translation>
    </message>
    <message>
        <source>%1 is too large for a total preset file (%2 bytes; a preset holds at most %3).
Nothing was loaded.</source>
        <translation>%1 is too large for a total preset file (%2 bytes; a preset holds at most %3).
Nothing was loaded.</translation>
    </message>
    <message>
        <source>%1 is not a total preset file: it holds none of the preset&apos;s sections.
Nothing was loaded.</source>
        <translation>%1 is not a total preset file: it holds none of the preset&apos;s sections.
Nothing was loaded.</translation>
    </message>
    <message>
        <source>... and %1 more.</source>
        <translation>... and %1 more.</translation>
    </message>
    <message>
        <source>%1 is loaded, but not all of its values were taken.</source>
        <translation>%1 is loaded, but not all of its values were taken.</translation>
    </message>
    <message>
        <source>%1 of its values were missing or not valid and kept their old setting:</source>
        <translation>%1 of its values were missing or not valid and kept their old setting:</translation>
    </message>
    <message>
        <source>%1 of its gate values were missing or held no number and were set to 0:</source>
        <translation>%1 of its gate values were missing or held no number and were set to 0:</translation>
    </message>
</context>
<context>
    <name>UnitLock</name>
    <message>
        <source>cannot create the lock folder %1</source>
        <translation>cannot create the lock folder %1</translation>
    </message>
    <message>
        <source>cannot make the lock file %1</source>
        <translation>cannot make the lock file %1</translation>
    </message>
    <message>
        <source>in use by another program</source>
        <translation>in use by another program</translation>
    </message>
    <message>
        <source>in use by PID %1</source>
        <translation>in use by PID %1</translation>
    </message>
    <message>
        <source>in use by PID %1 (%2)</source>
        <translation>in use by PID %1 (%2)</translation>
    </message>
</context>
<context>
    <name>ValueTexts</name>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>%1 kHz</source>
        <translation>%1 kHz</translation>
    </message>
    <message>
        <source>%1 dB</source>
        <translation>%1 dB</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>input %1</source>
        <translation>input %1</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>Type a frequency in Hz or kHz, such as 125, 125 Hz or 1.2k.</source>
        <translation>Type a frequency in Hz or kHz, such as 125, 125 Hz or 1.2k.</translation>
    </message>
    <message>
        <source>Type a level in dB, such as -6 or -6 dB, or %1.</source>
        <translation>Type a level in dB, such as -6 or -6 dB, or %1.</translation>
    </message>
    <message>
        <source>Type a value in dB, such as -3.5 or -3.5 dB.</source>
        <translation>Type a value in dB, such as -3.5 or -3.5 dB.</translation>
    </message>
    <message>
        <source>Type a time in ms or s, such as 20 ms or 1.5 s.</source>
        <translation>Type a time in ms or s, such as 20 ms or 1.5 s.</translation>
    </message>
    <message>
        <source>Type a number, such as 1.4.</source>
        <translation>Type a number, such as 1.4.</translation>
    </message>
    <message>
        <source>Type an input number.</source>
        <translation>Type an input number.</translation>
    </message>
    <message>
        <source>This control takes no typed value.</source>
        <translation>This control takes no typed value.</translation>
    </message>
    <message>
        <source>%1 Range: %2.</source>
        <translation>%1 Range: %2.</translation>
    </message>
    <message>
        <source>Double-click or press Enter to type a value.</source>
        <translation>Double-click or press Enter to type a value.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>--language takes en (English) or zh (the unit&apos;s own texts), not &quot;%1&quot;</source>
        <translation>--language takes en (English) or zh (the unit&apos;s own texts), not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>The %1 translation could not be loaded.</source>
        <translation>The %1 translation could not be loaded.</translation>
    </message>
    <message>
        <source>Control panel for the QR5530 loudspeaker processor.</source>
        <translation>Control panel for the QR5530 loudspeaker processor.</translation>
    </message>
    <message>
        <source>Select TARGET and link at start-up: HOST[:PORT] (a dotted address; port 8233 by default) or a serial DEVICE.</source>
        <translation>Select TARGET and link at start-up: HOST[:PORT] (a dotted address; port 8233 by default) or a serial DEVICE.</translation>
    </message>
    <message>
        <source>TARGET</source>
        <translation>TARGET</translation>
    </message>
    <message>
        <source>Add a serial device (for example a pseudo-terminal) to the target list; may be given more than once.</source>
        <translation>Add a serial device (for example a pseudo-terminal) to the target list; may be given more than once.</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>PATH</translation>
    </message>
    <message>
        <source>Do not list this computer&apos;s serial ports.</source>
        <translation>Do not list this computer&apos;s serial ports.</translation>
    </message>
    <message>
        <source>Show the panel in LANGUAGE for this run: en (English) or zh (the unit&apos;s own texts, the default). Without it the panel speaks the language last chosen in its menu.</source>
        <translation>Show the panel in LANGUAGE for this run: en (English) or zh (the unit&apos;s own texts, the default). Without it the panel speaks the language last chosen in its menu.</translation>
    </message>
    <message>
        <source>LANGUAGE</source>
        <translation>LANGUAGE</translation>
    </message>
    <message>
        <source>Serve the remote page for a phone or tablet on ADDRESS:PORT, one address of this computer (for example 192.168.1.20:8530); the window shows its QR code and pairing code.</source>
        <translation>Serve the remote page for a phone or tablet on ADDRESS:PORT, one address of this computer (for example 192.168.1.20:8530); the window shows its QR code and pairing code.</translation>
    </message>
    <message>
        <source>ADDRESS:PORT</source>
        <translation>ADDRESS:PORT</translation>
    </message>
</context>
<context>
    <name>qr::AbCompareMenu</name>
    <message>
        <source>A/B compare…</source>
        <translation>A/B compare…</translation>
    </message>
    <message>
        <source>Switch A/B</source>
        <translation>Switch A/B</translation>
    </message>
    <message>
        <source>Memory %1 did not arrive: A/B stays where it was.</source>
        <translation>Memory %1 did not arrive: A/B stays where it was.</translation>
    </message>
</context>
<context>
    <name>qr::AbDialog</name>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Store the current settings into A…</source>
        <translation>Store the current settings into A…</translation>
    </message>
    <message>
        <source>Store the current settings into B…</source>
        <translation>Store the current settings into B…</translation>
    </message>
    <message>
        <source>A/B compare</source>
        <translation>A/B compare</translation>
    </message>
    <message>
        <source>Memory A</source>
        <translation>Memory A</translation>
    </message>
    <message>
        <source>Memory B</source>
        <translation>Memory B</translation>
    </message>
    <message>
        <source>Switch to A</source>
        <translation>Switch to A</translation>
    </message>
    <message>
        <source>Switch to B</source>
        <translation>Switch to B</translation>
    </message>
    <message>
        <source>What differs between A and B</source>
        <translation>What differs between A and B</translation>
    </message>
    <message>
        <source>Memory &amp;A:</source>
        <translation>Memory &amp;A:</translation>
    </message>
    <message>
        <source>Memory &amp;B:</source>
        <translation>Memory &amp;B:</translation>
    </message>
    <message>
        <source>What differs between A and B:</source>
        <translation>What differs between A and B:</translation>
    </message>
    <message>
        <source>memory %1</source>
        <translation>memory %1</translation>
    </message>
    <message>
        <source>memory %1 “%2”</source>
        <translation>memory %1 “%2”</translation>
    </message>
    <message>
        <source>Switching…</source>
        <translation>Switching…</translation>
    </message>
    <message>
        <source>Live: A, %1</source>
        <translation>Live: A, %1</translation>
    </message>
    <message>
        <source>Live: B, %1</source>
        <translation>Live: B, %1</translation>
    </message>
    <message>
        <source>Live: neither; the unit runs the settings you had. Store them into A or B before the first switch to keep them.</source>
        <translation>Live: neither; the unit runs the settings you had. Store them into A or B before the first switch to keep them.</translation>
    </message>
    <message>
        <source>Switch to both A and B once to see what differs.</source>
        <translation>Switch to both A and B once to see what differs.</translation>
    </message>
    <message>
        <source>A and B hold the same settings.</source>
        <translation>A and B hold the same settings.</translation>
    </message>
    <message>
        <source>Memory %1 has no name; what it holds now is replaced.</source>
        <translation>Memory %1 has no name; what it holds now is replaced.</translation>
    </message>
    <message>
        <source>Memory %1 is now called “%2”; what it holds is replaced.</source>
        <translation>Memory %1 is now called “%2”; what it holds is replaced.</translation>
    </message>
</context>
<context>
    <name>qr::ChannelCopy</name>
    <message>
        <source>Copy channel</source>
        <translation>Copy channel</translation>
    </message>
</context>
<context>
    <name>qr::ChannelCopyBar</name>
    <message>
        <source>IN %1</source>
        <translation>IN %1</translation>
    </message>
    <message>
        <source>OUT%1</source>
        <translation>OUT%1</translation>
    </message>
    <message>
        <source>Copy to…</source>
        <translation>Copy to…</translation>
    </message>
    <message>
        <source>Copy to</source>
        <translation>Copy to</translation>
    </message>
    <message>
        <source>Copy to %1</source>
        <translation>Copy to %1</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Tick every other channel</source>
        <translation>Tick every other channel</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Copy to the ticked channels</source>
        <translation>Copy to the ticked channels</translation>
    </message>
    <message>
        <source>Copy %1 to:</source>
        <translation>Copy %1 to:</translation>
    </message>
    <message>
        <source>the equaliser (with its bypass), the crossovers (HPF and LPF), the gate and the compressor</source>
        <translation>the equaliser (with its bypass), the crossovers (HPF and LPF), the gate and the compressor</translation>
    </message>
    <message>
        <source>the equaliser (with its bypass), the crossovers (HPF and LPF) and the limiter</source>
        <translation>the equaliser (with its bypass), the crossovers (HPF and LPF) and the limiter</translation>
    </message>
    <message>
        <source>Copy %1 of this channel to other channels</source>
        <translation>Copy %1 of this channel to other channels</translation>
    </message>
    <message>
        <source>Copies %1.</source>
        <translation>Copies %1.</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>Nothing to copy: %1 already equal %2.</source>
        <translation>Nothing to copy: %1 already equal %2.</translation>
    </message>
    <message>
        <source>Copied %1.</source>
        <translation>Copied %1.</translation>
    </message>
    <message numerus="yes">
        <source>Copy of %1 stopped after %2 of %n setting(s); Undo takes them back.</source>
        <translation>
            <numerusform>Copy of %1 stopped after %2 of %n setting; Undo takes them back.</numerusform>
            <numerusform>Copy of %1 stopped after %2 of %n settings; Undo takes them back.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qr::ChannelEqualiser</name>
    <message>
        <source>Equaliser of this channel in (lit) or bypassed (dark)</source>
        <translation>Equaliser of this channel in (lit) or bypassed (dark)</translation>
    </message>
    <message>
        <source>Edit band %1</source>
        <translation>Edit band %1</translation>
    </message>
    <message>
        <source>EQ BAND</source>
        <translation>EQ BAND</translation>
    </message>
    <message>
        <source>Band %1 on the graph</source>
        <translation>Band %1 on the graph</translation>
    </message>
    <message>
        <source>FREQ</source>
        <translation>FREQ</translation>
    </message>
    <message>
        <source>GAIN</source>
        <translation>GAIN</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>EQ curve</source>
        <translation>EQ curve</translation>
    </message>
    <message>
        <source>The equaliser&apos;s response with a handle for each band. Page Up and Page Down choose the band; the left and right arrows move its frequency, the up and down arrows its gain.</source>
        <translation>The equaliser&apos;s response with a handle for each band. Page Up and Page Down choose the band; the left and right arrows move its frequency, the up and down arrows its gain.</translation>
    </message>
    <message>
        <source>Band %1</source>
        <translation>Band %1</translation>
    </message>
</context>
<context>
    <name>qr::ChannelNamesMenu</name>
    <message>
        <source>Channel names…</source>
        <translation>Channel names…</translation>
    </message>
    <message>
        <source>Name %1…</source>
        <translation>Name %1…</translation>
    </message>
    <message>
        <source>Names of the channels (kept on this computer for this unit; empty: no name):</source>
        <translation>Names of the channels (kept on this computer for this unit; empty: no name):</translation>
    </message>
    <message>
        <source>Name of %1 (kept on this computer for this unit; empty: no name):</source>
        <translation>Name of %1 (kept on this computer for this unit; empty: no name):</translation>
    </message>
    <message>
        <source>Channel names are kept for each unit: choose the unit in the target list first.</source>
        <translation>Channel names are kept for each unit: choose the unit in the target list first.</translation>
    </message>
    <message>
        <source>The name of %1 cannot be kept (%2): no name was changed.</source>
        <translation>The name of %1 cannot be kept (%2): no name was changed.</translation>
    </message>
</context>
<context>
    <name>qr::ChannelStripPanel</name>
    <message>
        <source>BAND</source>
        <translation>BAND</translation>
    </message>
    <message>
        <source>IN %1</source>
        <translation>IN %1</translation>
    </message>
    <message>
        <source>OUT %1</source>
        <translation>OUT %1</translation>
    </message>
</context>
<context>
    <name>qr::CrossoverFilter</name>
    <message>
        <source>Bypass the %1 filter</source>
        <translation>Bypass the %1 filter</translation>
    </message>
    <message>
        <source>HIGH-PASS</source>
        <translation>HIGH-PASS</translation>
    </message>
    <message>
        <source>LOW-PASS</source>
        <translation>LOW-PASS</translation>
    </message>
    <message>
        <source>%1 BYPASS</source>
        <translation>%1 BYPASS</translation>
    </message>
    <message>
        <source>FREQ</source>
        <translation>FREQ</translation>
    </message>
    <message>
        <source>GAIN</source>
        <translation>GAIN</translation>
    </message>
</context>
<context>
    <name>qr::DeviceSettingsPanel</name>
    <message>
        <source>Server ip</source>
        <translation>Server ip</translation>
    </message>
    <message>
        <source>gateway</source>
        <translation>gateway</translation>
    </message>
    <message>
        <source>Server port</source>
        <translation>Server port</translation>
    </message>
    <message>
        <source>mode</source>
        <translation>mode</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Serial Para</source>
        <translation>Serial Para</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>DeviceIP</source>
        <translation>DeviceIP</translation>
    </message>
    <message>
        <source>DevicePort</source>
        <translation>DevicePort</translation>
    </message>
    <message>
        <source>SET</source>
        <translation>SET</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>CLOSE</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>same setting</source>
        <translation>The unit already has this address: nothing was sent. Type another address to change it.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a network address. Type four numbers from 0 to 255 separated by dots, for example 192.168.1.70. Nothing was sent.</source>
        <translation>&quot;%1&quot; is not a network address. Type four numbers from 0 to 255 separated by dots, for example 192.168.1.70. Nothing was sent.</translation>
    </message>
    <message>
        <source>Change the unit&apos;s address from %1 to %2?
The unit answers from its new address; only a computer in the same network can link to it.</source>
        <translation>Change the unit&apos;s address from %1 to %2?
The unit answers from its new address; only a computer in the same network can link to it.</translation>
    </message>
    <message>
        <source>The settings were not sent: %1</source>
        <translation>The settings were not sent: %1</translation>
    </message>
    <message>
        <source>setting ok</source>
        <translation>The unit took the new network settings and answers from its new address.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>The reply to the new settings came from another address than the one set: the unit may not have taken them. Scan again to see its address.</translation>
    </message>
</context>
<context>
    <name>qr::DynamicsEditor</name>
    <message>
        <source>Bypass the %1</source>
        <translation>Bypass the %1</translation>
    </message>
    <message>
        <source>GATE</source>
        <translation>GATE</translation>
    </message>
    <message>
        <source>THRES</source>
        <translation>THRESH</translation>
    </message>
    <message>
        <source>HoldTime</source>
        <translation>Hold time</translation>
    </message>
    <message>
        <source>COMPRESSOR</source>
        <translation>COMPRESSOR</translation>
    </message>
    <message>
        <source>THRESH</source>
        <translation>THRESH</translation>
    </message>
    <message>
        <source>Holdtime</source>
        <translation>Hold time</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>Attack</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>%1 BYPASS</source>
        <translation>%1 BYPASS</translation>
    </message>
    <message>
        <source>S_Knee</source>
        <translation>S_Knee</translation>
    </message>
    <message>
        <source>ATTACK</source>
        <translation>ATTACK</translation>
    </message>
    <message>
        <source>RELEASE</source>
        <translation>RELEASE</translation>
    </message>
</context>
<context>
    <name>qr::EqGraph</name>
    <message>
        <source>(Hz)</source>
        <translation>(Hz)</translation>
    </message>
</context>
<context>
    <name>qr::EqImport</name>
    <message>
        <source>Import EQ</source>
        <translation>Import EQ</translation>
    </message>
    <message>
        <source>Parametric EQ files (*.txt);;All files (*)</source>
        <translation>Parametric EQ files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 is larger than 1 MiB; it is not a file of filters. Nothing was imported.</source>
        <translation>%1 is larger than 1 MiB; it is not a file of filters. Nothing was imported.</translation>
    </message>
    <message>
        <source>%1 %2.</source>
        <translation>%1 %2.</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… and %1 more</translation>
    </message>
</context>
<context>
    <name>qr::EqImportPreview</name>
    <message>
        <source>Import EQ to OUT%1</source>
        <translation>Import EQ to OUT%1</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Response of the file and of the fitted bands</source>
        <translation>Response of the file and of the fitted bands</translation>
    </message>
    <message>
        <source>Dashed blue: the filters of the file. Yellow: the bands the unit will run.</source>
        <translation>Dashed blue: the filters of the file. Yellow: the bands the unit will run.</translation>
    </message>
    <message>
        <source>Make the largest difference small rather than the rms</source>
        <translation>Make the largest difference small rather than the rms</translation>
    </message>
    <message>
        <source>Fit again so that no frequency is far off, at the cost of a larger rms difference</source>
        <translation>Fit again so that no frequency is far off, at the cost of a larger rms difference</translation>
    </message>
    <message>
        <source>Fitted bands and skipped lines</source>
        <translation>Fitted bands and skipped lines</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Set the bands of OUT%1 as shown; one step to undo</source>
        <translation>Set the bands of OUT%1 as shown; one step to undo</translation>
    </message>
    <message>
        <source>Largest difference: %1 dB, rms %2 dB (20 Hz to 20 kHz)</source>
        <translation>Largest difference: %1 dB, rms %2 dB (20 Hz to 20 kHz)</translation>
    </message>
    <message>
        <source>Band %1: %2   (added)</source>
        <translation>Band %1: %2   (added)</translation>
    </message>
    <message>
        <source>Bands %1-%2: flat</source>
        <translation>Bands %1-%2: flat</translation>
    </message>
    <message>
        <source>Skipped %1</source>
        <translation>Skipped %1</translation>
    </message>
    <message>
        <source>The equaliser of OUT%1 is bypassed: the bands are stored now and reach the unit when it is switched in.</source>
        <translation>The equaliser of OUT%1 is bypassed: the bands are stored now and reach the unit when it is switched in.</translation>
    </message>
    <message>
        <source>Filters in the file: %1</source>
        <translation>Filters in the file: %1</translation>
    </message>
    <message>
        <source>Filters in the file: %1 (peaking %2, shelves %3)</source>
        <translation>Filters in the file: %1 (peaking %2, shelves %3)</translation>
    </message>
    <message>
        <source>Band %1: %2   (line %3: %4)</source>
        <translation>Band %1: %2   (line %3: %4)</translation>
    </message>
    <message>
        <source>Not matched: line %1: %2</source>
        <translation>Not matched: line %1: %2</translation>
    </message>
</context>
<context>
    <name>qr::FaderPanel</name>
    <message>
        <source>%1 level: press or drag on the fader, or turn the wheel</source>
        <translation>%1 level: press or drag on the fader, or turn the wheel</translation>
    </message>
    <message>
        <source>Mute %1 (lit: muted)</source>
        <translation>Mute %1 (lit: muted)</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>IN %1</source>
        <translation>IN %1</translation>
    </message>
    <message>
        <source>OUT%1</source>
        <translation>OUT%1</translation>
    </message>
    <message>
        <source>MASTER</source>
        <translation>MASTER</translation>
    </message>
</context>
<context>
    <name>qr::FrmMain</name>
    <message>
        <source>QR5530管理软件 V2.1--演示模式</source>
        <translation>QR5530 control panel V2.1 -- demonstration mode</translation>
    </message>
    <message>
        <source>QR5530管理软件 V1.0--联机调试</source>
        <translation>QR5530 control panel V1.0 -- linked to the unit</translation>
    </message>
    <message>
        <source>Click a mode number to store the loaded settings in the unit.</source>
        <translation>Click a mode number to store the loaded settings in the unit.</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Save Total</source>
        <translation>Save Total</translation>
    </message>
    <message>
        <source>Load Total</source>
        <translation>Load Total</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Message log…</source>
        <translation>Message log…</translation>
    </message>
</context>
<context>
    <name>qr::InputStripPanel</name>
    <message>
        <source>INPUT</source>
        <translation>INPUT</translation>
    </message>
    <message>
        <source>Edit input %1</source>
        <translation>Edit input %1</translation>
    </message>
    <message>
        <source>Equaliser of this input in (lit) or bypassed (dark)</source>
        <translation>Equaliser of this input in (lit) or bypassed (dark)</translation>
    </message>
</context>
<context>
    <name>qr::LanguageMenu</name>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>The panel will show English texts from its next start.</source>
        <translation>The panel will show English texts from its next start.</translation>
    </message>
    <message>
        <source>The panel will show the unit&apos;s own texts (Chinese) from its next start.</source>
        <translation>The panel will show the unit&apos;s own texts (Chinese) from its next start.</translation>
    </message>
</context>
<context>
    <name>qr::LimiterEditor</name>
    <message>
        <source>LIMITER</source>
        <translation>LIMITER</translation>
    </message>
</context>
<context>
    <name>qr::LinkLock</name>
    <message>
        <source>The unit at %1 is %2: the panel did not link to it. Press Link again once that program has finished with it.</source>
        <translation>The unit at %1 is %2: the panel did not link to it. Press Link again once that program has finished with it.</translation>
    </message>
</context>
<context>
    <name>qr::LinkMessages</name>
    <message>
        <source>success!</source>
        <translation>success!</translation>
    </message>
    <message>
        <source>未能联机!进入演示模式</source>
        <translation>The unit did not answer: the panel works in demonstration mode.</translation>
    </message>
    <message>
        <source>Error：接收校验和为- %1 ,计算校验和- %2</source>
        <translation>Error: the data received carries checksum %1 (hex), but its bytes add up to %2.</translation>
    </message>
    <message>
        <source>接收正确数据!</source>
        <translation>The unit&apos;s settings were received correctly.</translation>
    </message>
</context>
<context>
    <name>qr::MatrixPanel</name>
    <message>
        <source>IN %1</source>
        <translation>IN %1</translation>
    </message>
    <message>
        <source>OUT%1</source>
        <translation>OUT%1</translation>
    </message>
    <message>
        <source>IN %1 &gt; OUT %2</source>
        <translation>IN %1 &gt; OUT %2</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>qr::MessageLog</name>
    <message>
        <source>Message log</source>
        <translation>Message log</translation>
    </message>
    <message>
        <source>Messages of this run, oldest first</source>
        <translation>Messages of this run, oldest first</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Copy all</translation>
    </message>
</context>
<context>
    <name>qr::OfflineBar</name>
    <message>
        <source>Send offline settings to the unit…</source>
        <translation>Send offline settings to the unit…</translation>
    </message>
    <message>
        <source>Sending stopped after %1 of %2 values; one Undo takes them back.</source>
        <translation>Sending stopped after %1 of %2 values; one Undo takes them back.</translation>
    </message>
    <message numerus="yes">
        <source>%n value(s) of the offline settings differ from the unit&apos;s: menu, &quot;Send offline settings to the unit…&quot;</source>
        <translation>
            <numerusform>%n value of the offline settings differs from the unit&apos;s: menu, &quot;Send offline settings to the unit…&quot;</numerusform>
            <numerusform>%n values of the offline settings differ from the unit&apos;s: menu, &quot;Send offline settings to the unit…&quot;</numerusform>
        </translation>
    </message>
    <message>
        <source>The unit runs the offline settings.</source>
        <translation>The unit runs the offline settings.</translation>
    </message>
    <message numerus="yes">
        <source>Send %n value(s) of the offline settings to the unit? It takes about %1 s (one value every %2 ms).</source>
        <translation>
            <numerusform>Send %n value of the offline settings to the unit? It takes about %1 s (one value every %2 ms).</numerusform>
            <numerusform>Send %n values of the offline settings to the unit? It takes about %1 s (one value every %2 ms).</numerusform>
        </translation>
    </message>
    <message>
        <source>Not sent, as no command sets them: %1.</source>
        <translation>Not sent, as no command sets them: %1.</translation>
    </message>
    <message>
        <source>The offline settings were discarded; Undo brings them back.</source>
        <translation>The offline settings were discarded; Undo brings them back.</translation>
    </message>
    <message>
        <source>Values the unit changed since its settings were read are left out unless ticked.</source>
        <translation>Values the unit changed since its settings were read are left out unless ticked.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>qr::OfflineSettings</name>
    <message>
        <source>image byte %1</source>
        <translation>image byte %1</translation>
    </message>
    <message>
        <source>gate depth of input %1</source>
        <translation>gate depth of input %1</translation>
    </message>
    <message>
        <source>third level byte of input %1</source>
        <translation>third level byte of input %1</translation>
    </message>
    <message>
        <source>reserved byte %1</source>
        <translation>reserved byte %1</translation>
    </message>
    <message>
        <source>Send offline settings</source>
        <translation>Send offline settings</translation>
    </message>
    <message>
        <source>high-pass</source>
        <translation>high-pass</translation>
    </message>
    <message>
        <source>low-pass</source>
        <translation>low-pass</translation>
    </message>
    <message>
        <source>EQ band %1</source>
        <translation>EQ band %1</translation>
    </message>
    <message>
        <source>EQ bands %1</source>
        <translation>EQ bands %1</translation>
    </message>
    <message>
        <source>compressor</source>
        <translation>compressor</translation>
    </message>
    <message>
        <source>gate</source>
        <translation>gate</translation>
    </message>
    <message>
        <source>matrix input %1</source>
        <translation>matrix input %1</translation>
    </message>
    <message>
        <source>matrix inputs %1</source>
        <translation>matrix inputs %1</translation>
    </message>
    <message>
        <source>limiter</source>
        <translation>limiter</translation>
    </message>
    <message>
        <source>mute</source>
        <translation>mute</translation>
    </message>
    <message>
        <source>level</source>
        <translation>level</translation>
    </message>
    <message>
        <source>IN%1</source>
        <translation>IN%1</translation>
    </message>
    <message>
        <source>OUT%1</source>
        <translation>OUT%1</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>%1, changed on the unit since: %2</source>
        <translation>%1, changed on the unit since: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Discard offline settings</source>
        <translation>Discard offline settings</translation>
    </message>
</context>
<context>
    <name>qr::OutputStripPanel</name>
    <message>
        <source>OUTPUT</source>
        <translation>OUTPUT</translation>
    </message>
    <message>
        <source>Edit output %1</source>
        <translation>Edit output %1</translation>
    </message>
    <message>
        <source>Equaliser of this output in (lit) or bypassed (dark)</source>
        <translation>Equaliser of this output in (lit) or bypassed (dark)</translation>
    </message>
    <message>
        <source>Import EQ…</source>
        <translation>Import EQ…</translation>
    </message>
    <message>
        <source>Fit the peaking filters of a measurement program&apos;s filter file onto this output&apos;s bands</source>
        <translation>Fit the peaking filters of a measurement program&apos;s filter file onto this output&apos;s bands</translation>
    </message>
</context>
<context>
    <name>qr::OverviewPanel</name>
    <message>
        <source>Store the settings in one of the unit&apos;s ten memory modes</source>
        <translation>Store the settings in one of the unit&apos;s ten memory modes</translation>
    </message>
    <message>
        <source>Recall one of the unit&apos;s memory modes</source>
        <translation>Recall one of the unit&apos;s memory modes</translation>
    </message>
    <message>
        <source>Read the unit&apos;s current settings</source>
        <translation>Read the unit&apos;s current settings</translation>
    </message>
    <message>
        <source>MODE:  </source>
        <translation>MODE:  </translation>
    </message>
    <message>
        <source>Waiting for the unit. Steps of 1.2 s left:</source>
        <translation>Waiting for the unit. Steps of 1.2 s left:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Stop waiting for the unit; the window can be used again at once</source>
        <translation>Stop waiting for the unit; the window can be used again at once</translation>
    </message>
    <message>
        <source>你确定下载模式 %1吗？</source>
        <translation>Store the panel&apos;s settings into memory %1 of the unit?</translation>
    </message>
    <message>
        <source>你确定上传模式 %1吗？</source>
        <translation>Recall memory %1? Its settings replace the panel&apos;s.</translation>
    </message>
    <message>
        <source>下载完毕</source>
        <translation>Store finished: the unit&apos;s memory holds the panel&apos;s settings.</translation>
    </message>
    <message>
        <source>上传数据错误</source>
        <translation>The recall failed: the unit sent no settings. The panel&apos;s settings are unchanged.</translation>
    </message>
    <message>
        <source>无法更新数据</source>
        <translation>The unit&apos;s current settings could not be read. The panel&apos;s settings are unchanged.</translation>
    </message>
    <message>
        <source>The memory mode last stored or recalled; greyed once the settings have changed</source>
        <translation>The memory mode last stored or recalled; greyed once the settings have changed</translation>
    </message>
    <message>
        <source>Memory mode %1</source>
        <translation>Memory mode %1</translation>
    </message>
    <message>
        <source>Memory mode %1: %2</source>
        <translation>Memory mode %1: %2</translation>
    </message>
    <message>
        <source>Name of memory mode %1 (kept on this computer for this unit):</source>
        <translation>Name of memory mode %1 (kept on this computer for this unit):</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>The panel is not linked to a unit: nothing was stored. Link to the unit first.</source>
        <translation>The panel is not linked to a unit: nothing was stored. Link to the unit first.</translation>
    </message>
    <message>
        <source>This name cannot be kept (%1): nothing was stored.</source>
        <translation>This name cannot be kept (%1): nothing was stored.</translation>
    </message>
</context>
<context>
    <name>qr::PacedProgress</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%v of %m sent</source>
        <translation>%v of %m sent</translation>
    </message>
    <message>
        <source>Stop sending; what was sent stays, and one Undo takes it back</source>
        <translation>Stop sending; what was sent stays, and one Undo takes it back</translation>
    </message>
</context>
<context>
    <name>qr::PanelTabs</name>
    <message>
        <source>Panels</source>
        <translation>Panels</translation>
    </message>
</context>
<context>
    <name>qr::RemoteDialog</name>
    <message>
        <source>Remote page</source>
        <translation>Remote page</translation>
    </message>
    <message>
        <source>A phone or tablet on the same network can show the levels, mutes, the output equaliser and the memories, and change them as the window does. It needs the pairing code shown here once the page runs.</source>
        <translation>A phone or tablet on the same network can show the levels, mutes, the output equaliser and the memories, and change them as the window does. It needs the pairing code shown here once the page runs.</translation>
    </message>
    <message>
        <source>The address of this computer the phone reaches; the page is served on it alone</source>
        <translation>The address of this computer the phone reaches; the page is served on it alone</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Too many wrong codes: no code is taken for a minute.</source>
        <translation>Too many wrong codes: no code is taken for a minute.</translation>
    </message>
    <message>
        <source>Pages connected:</source>
        <translation>Pages connected:</translation>
    </message>
    <message>
        <source>Pages connected</source>
        <translation>Pages connected</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Close the selected page&apos;s connection; it must pair again</source>
        <translation>Close the selected page&apos;s connection; it must pair again</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stop serving the page; every page is disconnected</source>
        <translation>Stop serving the page; every page is disconnected</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Pairing code</source>
        <translation>Pairing code</translation>
    </message>
    <message>
        <source>%1 (paired)</source>
        <translation>%1 (paired)</translation>
    </message>
    <message>
        <source>%1 (waiting for the code)</source>
        <translation>%1 (waiting for the code)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <source>On the phone or tablet, scan the code or open the address, then give this pairing code:</source>
        <translation>On the phone or tablet, scan the code or open the address, then give this pairing code:</translation>
    </message>
</context>
<context>
    <name>qr::RemoteMenu</name>
    <message>
        <source>Remote page…</source>
        <translation>Remote page…</translation>
    </message>
</context>
<context>
    <name>qr::SignalFlowDiagram</name>
    <message>
        <source>Input levels</source>
        <translation>Input levels</translation>
    </message>
    <message>
        <source>Inputs: levels and mutes</source>
        <translation>Inputs: levels and mutes</translation>
    </message>
    <message>
        <source>Input filters, inputs %1-%2</source>
        <translation>Input filters, inputs %1-%2</translation>
    </message>
    <message>
        <source>IN %1 PEQ</source>
        <translation>IN %1 PEQ</translation>
    </message>
    <message>
        <source>IN %1 Comp</source>
        <translation>IN %1 Comp</translation>
    </message>
    <message>
        <source>IN %1 Gate</source>
        <translation>IN %1 Gate</translation>
    </message>
    <message>
        <source>Matrix</source>
        <translation>Matrix</translation>
    </message>
    <message>
        <source>OUT%1 hpf/lpf</source>
        <translation>OUT%1 hpf/lpf</translation>
    </message>
    <message>
        <source>OUT%1 PEQ</source>
        <translation>OUT%1 PEQ</translation>
    </message>
    <message>
        <source>Limiters, outputs %1-%2</source>
        <translation>Limiters, outputs %1-%2</translation>
    </message>
    <message>
        <source>OUT%1 Gate</source>
        <translation>OUT%1 Gate</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Output levels</source>
        <translation>Output levels</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>IN</source>
        <translation>IN</translation>
    </message>
    <message>
        <source>hpf/lpf</source>
        <translation>hpf/lpf</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>Comp</source>
        <translation>Comp</translation>
    </message>
    <message>
        <source>Gate</source>
        <translation>Gate</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>OUT</translation>
    </message>
    <message>
        <source>IN %1</source>
        <translation>IN %1</translation>
    </message>
    <message>
        <source>OUT%1</source>
        <translation>OUT%1</translation>
    </message>
</context>
<context>
    <name>qr::StatusField</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>qr::StatusLine</name>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Last command packet sent to the unit, in hex</source>
        <translation>Last command packet sent to the unit, in hex</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Network connection</source>
        <translation>Network connection</translation>
    </message>
    <message>
        <source>Connected to %1: link probe sent.</source>
        <translation>Connected to %1: link probe sent.</translation>
    </message>
    <message>
        <source>The unit at %1 answered the link probe.</source>
        <translation>The unit at %1 answered the link probe.</translation>
    </message>
</context>
<context>
    <name>qr::TargetList</name>
    <message>
        <source>Link target: a serial port, or a unit&apos;s network address (optionally address:port)</source>
        <translation>Link target: a serial port, or a unit&apos;s network address (optionally address:port)</translation>
    </message>
    <message>
        <source>Link to the unit selected in the list</source>
        <translation>Link to the unit selected in the list</translation>
    </message>
    <message>
        <source>Error Selection Comport</source>
        <translation>The serial port could not be opened: the target is now NONE. The status line says why.</translation>
    </message>
</context>
<context>
    <name>qr::UndoActions</name>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Undo the last edit: the unit gets the value back (Ctrl+Z)</source>
        <translation>Undo the last edit: the unit gets the value back (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Redo the edit last undone (Ctrl+Shift+Z or Ctrl+Y)</source>
        <translation>Redo the edit last undone (Ctrl+Shift+Z or Ctrl+Y)</translation>
    </message>
</context>
<context>
    <name>qr::UtilitiesPanel</name>
    <message>
        <source>Network Card List</source>
        <translation>Network Card List</translation>
    </message>
    <message>
        <source>NET Device List</source>
        <translation>NET Device List</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>Find units on the local network (2 s)</source>
        <translation>Find units on the local network (2 s)</translation>
    </message>
    <message numerus="yes">
        <source>%n unit(s) answered.</source>
        <translation>
            <numerusform>%n unit answered.</numerusform>
            <numerusform>%n units answered.</numerusform>
        </translation>
    </message>
    <message>
        <source>Open this unit&apos;s network settings</source>
        <translation>Open this unit&apos;s network settings</translation>
    </message>
    <message>
        <source>The unit&apos;s hardware (MAC) address</source>
        <translation>The unit&apos;s hardware (MAC) address</translation>
    </message>
    <message>
        <source>MAC %1</source>
        <translation>MAC %1</translation>
    </message>
    <message>
        <source>This computer is %1 and the unit %2: they are in different networks, so the unit cannot be linked. Click the unit&apos;s entry, tick Modify, type a free address that starts with %3 and press SET; or give this computer an address in the unit&apos;s network.</source>
        <translation>This computer is %1 and the unit %2: they are in different networks, so the unit cannot be linked. Click the unit&apos;s entry, tick Modify, type a free address that starts with %3 and press SET; or give this computer an address in the unit&apos;s network.</translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation>Scanning...</translation>
    </message>
    <message>
        <source>no same ip band!pls change ip first!</source>
        <translation>This unit is in another network than this computer: change its address into this computer&apos;s network first (Modify, then SET).</translation>
    </message>
    <message>
        <source>%1
IP:%2  -MAC:  %3</source>
        <translation>%1
IP:%2  -MAC:  %3</translation>
    </message>
    <message>
        <source>Subnet of unit %1</source>
        <translation>Subnet of unit %1</translation>
    </message>
</context>
<context>
    <name>qr::ValueEntry</name>
    <message>
        <source>Typed value</source>
        <translation>Typed value</translation>
    </message>
    <message>
        <source>Enter sets the value, Escape leaves it as it is.</source>
        <translation>Enter sets the value, Escape leaves it as it is.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a value of this control. %2</source>
        <translation>&quot;%1&quot; is not a value of this control. %2</translation>
    </message>
    <message>
        <source>%1 is below the range (%2): set to %3.</source>
        <translation>%1 is below the range (%2): set to %3.</translation>
    </message>
    <message>
        <source>%1 is above the range (%2): set to %3.</source>
        <translation>%1 is above the range (%2): set to %3.</translation>
    </message>
</context>
</TS>
