#!/usr/bin/perl
# Usage: tests/doc_examples.pl LOTTO_SIM SOURCE_FOLDER [--update]
# Runs every example of lotto-sim that README.md and docs/*.md show in a
# code block, a line "$ lotto-sim ..." (or "$ NAME=value lotto-sim ...",
# continued by a "\" at a line's end) followed by what it prints, and
# compares what it prints now with the text shown: a changed report fails
# until the documentation shows it. Standard error is shown with standard
# output, as a terminal shows both. A line "..." in the text shown stands
# for any lines. What depends on the machine is not compared: the threads
# and the engine path of the "Seed" line, the time and the rate of the
# "Draws" (or "Years") line, and those fields of the JSON.
# Each example runs in a scratch folder, where the files it writes stay;
# German regional settings come from a folder of their own (localedef).
# --update writes what the examples without "..." print into the files.
use strict;
use warnings;
use File::Temp qw(tempdir);
use File::Basename qw(dirname);
use Cwd qw(abs_path);

my ($sim, $source, $update) = @ARGV;
die "usage: $0 LOTTO_SIM SOURCE_FOLDER [--update]\n" unless $sim && $source;
$sim = abs_path($sim);
$update = defined $update && $update eq '--update';

my $locales = tempdir(CLEANUP => 1);
system('localedef', '-i', 'de_DE', '-f', 'UTF-8', "$locales/de_DE.UTF-8") <= 256
  or die "localedef could not build de_DE.UTF-8\n";
my $bin = tempdir(CLEANUP => 1);
symlink($sim, "$bin/lotto-sim") or die "cannot link lotto-sim: $!\n";

# The lines as they are compared: what depends on the machine made alike.
sub alike {
    my ($line) = @_;
    $line =~ s/^((?:Seed) +\d+), .*$/$1, #/;
    $line =~ s/ in [\d.,]+ s, [\d.,]+ (a second|pro Sekunde)/ in # s, # $1/;
    $line =~ s/"(threads|seconds|draws_per_second)":[\d.e+-]+/"$1":#/g;
    $line =~ s/"engine":"[^"]*"/"engine":#/g;
    return $line;
}

# Whether the lines shown match the lines printed, "..." any lines.
sub matches {
    my ($shown, $printed) = @_;
    my @s = @$shown;
    my @p = @$printed;
    return @p == 0 if !@s;
    if ($s[0] eq '...') {
        for my $skip (0 .. @p) {
            return 1 if matches([@s[1 .. $#s]], [@p[$skip .. $#p]]);
        }
        return 0;
    }
    return 0 if !@p || alike($s[0]) ne alike($p[0]);
    return matches([@s[1 .. $#s]], [@p[1 .. $#p]]);
}

my @files = ("$source/README.md", sort glob("$source/docs/*.md"));
my ($examples, $failed) = (0, 0);
for my $file (@files) {
    open(my $in, '<:encoding(UTF-8)', $file) or die "$file: $!\n";
    my @lines = <$in>;
    close $in;
    chomp @lines;
    my @out;       # the file as --update writes it
    my $inside = 0;
    my $changed = 0;
    for (my $i = 0; $i < @lines; ++$i) {
        my $line = $lines[$i];
        if ($line =~ /^```/) {
            $inside = !$inside;
            push @out, $line;
            next;
        }
        if (!$inside || $line !~ /^\$ (?:[A-Z_]+=\S+ )*lotto-sim\b/) {
            push @out, $line;
            next;
        }
        # The command, with its continued lines, and the text shown after it.
        my $at = $i + 1;
        my @command = ($line);
        while ($command[-1] =~ /\\$/ && $i + 1 < @lines) {
            push @command, $lines[++$i];
        }
        my @shown;
        while ($i + 1 < @lines && $lines[$i + 1] !~ /^```/ && $lines[$i + 1] !~ /^\$ /) {
            push @shown, $lines[++$i];
        }
        my $run = join("\n", @command);
        $run =~ s/^\$ //;
        my $folder = tempdir(CLEANUP => 1);
        local %ENV = %ENV;
        delete @ENV{qw(LANGUAGE LC_ALL LC_MESSAGES LC_NUMERIC LANG)};
        $ENV{LANG} = 'C';
        $ENV{LOCPATH} = $locales;
        $ENV{PATH} = "$bin:$ENV{PATH}";
        my $printed = `cd '$folder' && $run 2>&1`;
        utf8::decode($printed);
        my @printed = split /\n/, $printed, -1;
        pop @printed if @printed && $printed[-1] eq '';
        ++$examples;
        push @out, @command;
        if (matches(\@shown, \@printed)) {
            push @out, @shown;
            next;
        }
        if ($update && !grep { $_ eq '...' } @shown) {
            push @out, @printed;
            $changed = 1;
            print "updated: $file:$at\n";
            next;
        }
        push @out, @shown;
        ++$failed;
        print "$file:$at: $run\n--- shown\n", join("\n", @shown), "\n--- printed\n", join("\n", @printed), "\n\n";
    }
    if ($changed) {
        open(my $to, '>:encoding(UTF-8)', $file) or die "$file: $!\n";
        print $to join("\n", @out), "\n";
        close $to;
    }
}
print "$examples examples of lotto-sim run, $failed not as shown\n";
die "no examples found\n" if $examples == 0;
exit($failed ? 1 : 0);
